#include "accessibility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "daygrid.h"
#include "labelededit.h"
#include "saldek.h"
#include "saldeklon.h"
#include "spinedit.h"

namespace {

struct Description {
    QWidget* control;
    const char* name;  // the caption, with what tells repeated captions apart
    const char* description;
};

void Describe(QWidget* control, const QString& name, const QString& description) {
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

void Describe(const Description& d) {
    Describe(d.control, QString::fromUtf8(d.name), QString::fromUtf8(d.description));
}

// A spin and the number box inside it are one control to the user; both
// carry the same name, whichever of them the screen reader asks.
void DescribeSpin(SpinEdit* spin, QLineEdit* box, const char* name, const char* description) {
    Describe({spin, name, description});
    Describe({box, name, description});
}

}  // namespace

void DescribeControls(TSaldekLonDlg& w) {
    DescribeSpin(w.UpDown2, w.MaskEdit2, "Person",
                 "Personens nummer, 0 till 9. Vid byte sparas den förra personen först.");
    const QString years = QStringLiteral("Året som visas, %1 till %2.")
                              .arg(SupportedYearFirst)
                              .arg(SupportedYearLast);
    Describe(w.UpDown1, QStringLiteral("År"), years);
    Describe(w.MaskEdit1, QStringLiteral("År"), years);
    DescribeSpin(w.UpDown3, w.MaskEdit3, "Skatt i procent",
                 "Skatteprocent, 0 till 99, som dras av från månadslönen.");

    const Description descriptions[] = {
        {w.ComboBox1, "Månad",
         "Månaden som visas i tabellen; skriv dess nummer för att välja den."},
        {w.BitBtn1, "Spara", "Sparar personens uppgifter i datafilen."},
        {w.BitBtn2, "Avsluta", "Stänger programmet."},
        {w.BitBtn3, "Summera",
         "Tar med timlönerna i personens uppgifter och räknar ut månadens timmar, ob-tillägg "
         "och lön."},
        {w.BitBtn4, "Utskrift", "Skriver ut månadens tidrapport."},
        {w.BitBtn5, "Pdf", "Sparar månadens tidrapport som pdf-fil."},
        {w.LabeledEdit1, "Timlön", "Lön per timme i kronor."},
        {w.LabeledEdit5, "Timmar", "Månadens arbetade timmar för personen och månaden som visas."},
        {w.LabeledEdit9, "Månadslön", "Lön i kronor för månadens timmar."},
        {w.LabeledEdit14, "Personnummer", "Personens personnummer."},
        {w.LabeledEdit15, "Namn", "Personens namn."},
        {w.LabeledEdit16, "Område", "Personens område."},
        {w.LabeledEdit13, "Månadslön efter skatt", "Månadens hela lön i kronor efter skatt."},
        {w.avtalBox, "Avtal",
         "Avtalet som personens ob-tillägg räknas efter, från månaden som visas och framåt; "
         "sparas med Spara."},
        {w.StringGrid1, "Månadens dagar",
         "En rad per dag: start, slut, rast, nettotid, övertid, ob-timmar och anteckning."},
    };
    for (const Description& d : descriptions) Describe(d);

    // "ob vardag", "ob natt", "ob helg" and "ob storhelg" stand over three
    // columns: the rates, the month's hours and the month's amounts.
    const struct {
        const char* name;
        const char* when;
        QWidget *rate, *hours, *amount;
    } supplements[] = {
        {"Ob vardag", "vardag kväll", w.LabeledEdit2, w.LabeledEdit6, w.LabeledEdit10},
        {"Ob natt", "natt", w.LabeledEdit3, w.LabeledEdit7, w.LabeledEdit11},
        {"Ob helg", "helg", w.LabeledEdit4, w.LabeledEdit8, w.LabeledEdit12},
        {"Ob storhelg", "storhelg", w.LabeledEdit18, w.LabeledEdit17, w.LabeledEdit19},
    };
    for (const auto& s : supplements) {
        const QString name = QString::fromUtf8(s.name), when = QString::fromUtf8(s.when);
        Describe(s.rate, name + QStringLiteral(", tillägg"),
                 QStringLiteral("Tillägg per timme i kronor för %1.").arg(when));
        Describe(s.hours, name + QStringLiteral(", timmar"),
                 QStringLiteral("Månadens timmar %1.").arg(when));
        Describe(s.amount, name + QStringLiteral(", belopp"),
                 QStringLiteral("Månadens tillägg i kronor för %1.").arg(when));
    }
}
