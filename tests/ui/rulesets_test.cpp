// The person's agreement rule set in the window: the "avtal" box, the month
// it applies from, the grid's columns and the sums that follow it, and the
// settings file beside the data file that "spara" writes.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include "daygridmodel.h"
#include "personsettings.h"
#include "ruleset.h"
#include "windowfixture.h"

namespace {

class RuleSetWindowTest : public WindowTest {
public:
    void SetUp() override {
        WindowTest::SetUp();
        // A new person opens on March 2025; no user rule sets are read.
        TSaldekLonDlg::Today = [] { return QDate(2025, 3, 14); };
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) savedConfig = old;
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    }
    void TearDown() override {
        WindowTest::TearDown();
        if (savedConfig) {
            qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(*savedConfig));
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }
    QString settingsPath() const { return folder + QStringLiteral("saldek_lon0.json"); }
    // Chooses a rule set in the box with the arrow keys, as a clerk would.
    void chooseRuleSet(const QString& id) {
        QComboBox* box = window->avtalBox;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentData().toString() != id; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCoreApplication::processEvents();
        ASSERT_EQ(box->currentData().toString(), id);
    }
    // Tabs out of the open cell, types the hourly wage and chooses a rule set.
    void leaveGridAndChoose(const QString& wage, const QString& ruleSet) {
        QTest::keyClick(grid()->editor(), Qt::Key_Tab);
        window->LabeledEdit1->setFocus();
        window->LabeledEdit1->selectAll();
        QTest::keyClicks(window->LabeledEdit1, wage);
        chooseRuleSet(ruleSet);
    }
    QString header(int col) const {
        return grid()->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    std::optional<std::string> savedConfig;
};

TEST_F(RuleSetWindowTest, ChosenRuleSetShapesGridAndSumsAndIsSaved) {
    TSaldekLonDlg& w = open();
    EXPECT_EQ(w.avtalBox->currentData().toString(), QStringLiteral("grund"));
    EXPECT_EQ(w.avtalFrom->text(), QString());
    EXPECT_EQ(grid()->model()->columnCount(), int{DayColumn::Count});
    EXPECT_EQ(header(DayColumn::Evening), QStringLiteral("obvard "));

    // Friday 7 March 2025, 17:00 to 23:30, typed key by key.
    typeInto(DayColumn::Start, 7, QStringLiteral("1700"));
    typeInto(DayColumn::End, 7, QStringLiteral("2330"));
    leaveGridAndChoose(QStringLiteral("150.00"), QStringLiteral("kommunal-ab"));

    // Six categories: four in the supplement columns, two after the note.
    EXPECT_EQ(w.avtalFrom->text(), QStringLiteral("från 2025-03"));
    ASSERT_EQ(grid()->model()->columnCount(), DayColumn::Count + 2);
    EXPECT_EQ(header(DayColumn::Evening), QStringLiteral("D"));
    EXPECT_EQ(header(DayColumn::Weekend), QStringLiteral("B"));
    EXPECT_EQ(header(DayColumn::Count + 1), QStringLiteral("Anatt"));
    EXPECT_EQ(grid()->Cells(DayColumn::Weekend, 7), QStringLiteral("03.00"));
    EXPECT_EQ(grid()->Cells(DayColumn::MajorHoliday, 7), QStringLiteral("01.50"));
    // Worked out, so never editable.
    EXPECT_FALSE(grid()->model()->flags(grid()->model()->index(7, DayColumn::Weekend)) &
                 Qt::ItemIsEditable);
    EXPECT_FALSE(grid()->model()->flags(grid()->model()->index(7, DayColumn::Count)) &
                 Qt::ItemIsEditable);
    // The record keeps the built-in split; the data file means what it did.
    EXPECT_EQ(DayRec(Saldek, 2025, 3, 7).Obhelg, 5 * 3600 + 1800u);

    ASSERT_EQ(w.CategoryRows().size(), 6u);
    EXPECT_FALSE(w.LabeledEdit6->isVisible());
    EXPECT_EQ(w.CategoryRows()[2].rate->text(), QStringLiteral("63.90"));
    EXPECT_EQ(w.CategoryRows()[2].hours->text(), QStringLiteral("3.00"));
    EXPECT_EQ(w.CategoryRows()[2].amount->text(), QStringLiteral("191.70"));
    EXPECT_EQ(w.CategoryRows()[3].amount->text(), QStringLiteral("110.25"));
    // 6.5 h x 150 + 191.70 + 110.25, less 30 %
    EXPECT_EQ(w.LabeledEdit13->text(), QStringLiteral("893.87"));
    EXPECT_TRUE(w.HasUnsavedChanges());

    // The choice is one step of the window's undo, and comes back with redo.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.avtalBox->currentData().toString(), QStringLiteral("grund"));
    EXPECT_EQ(grid()->model()->columnCount(), int{DayColumn::Count});
    EXPECT_TRUE(w.Settings().avtal.empty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.avtalBox->currentData().toString(), QStringLiteral("kommunal-ab"));
    EXPECT_EQ(grid()->Cells(DayColumn::Weekend, 7), QStringLiteral("03.00"));

    click(w.BitBtn1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo(slotPath(0)).size(), static_cast<qint64>(SaldekSize));
    const PersonSettingsRead saved = ReadPersonSettings(settingsPath().toStdString());
    EXPECT_EQ(saved.problem, "");
    EXPECT_EQ(saved.settings.avtal, (std::vector<RuleSetFrom>{{2025, 3, "kommunal-ab"}}));
    EXPECT_FALSE(w.HasUnsavedChanges());

    // February keeps the built-in rules, with the window as it always was.
    chooseMonth(2);
    EXPECT_EQ(w.avtalBox->currentData().toString(), QStringLiteral("grund"));
    EXPECT_EQ(grid()->model()->columnCount(), int{DayColumn::Count});
    EXPECT_EQ(header(DayColumn::MajorHoliday), QStringLiteral("obsthelg"));
    EXPECT_TRUE(w.CategoryRows().empty());
    EXPECT_TRUE(w.LabeledEdit6->isVisible());
    EXPECT_EQ(w.StringGrid1->geometry().top(), 248);

    // Opened again: March is kommunal-ab, from the settings file.
    answer = SaveChoice::Discard;
    window.reset();
    TSaldekLonDlg& again = open();
    EXPECT_EQ(again.avtalBox->currentData().toString(), QStringLiteral("kommunal-ab"));
    EXPECT_EQ(grid()->Cells(DayColumn::Weekend, 7), QStringLiteral("03.00"));
}

// Key by key under a rule set, the grid tells the views of every category
// cell whose figure a keystroke changed, and the sums show exactly what a
// summary written afresh shows: only changed figures are written, so a
// figure left behind would show here.
TEST_F(RuleSetWindowTest, EveryKeystrokeShowsTheChangedFiguresAndOnlyThose) {
    TSaldekLonDlg& w = open();
    typeInto(DayColumn::End, 7, QStringLiteral("2330"));
    leaveGridAndChoose(QStringLiteral("150.00"), QStringLiteral("kommunal-ab"));
    ASSERT_EQ(w.CategoryRows().size(), 6u);
    const int columns = grid()->model()->columnCount();

    QList<QLineEdit*> sums = {w.LabeledEdit5, w.LabeledEdit9, w.LabeledEdit13};
    for (const auto& row : w.CategoryRows()) sums << row.rate << row.hours << row.amount;
    for (const auto& row : w.OvertimeRows()) sums << row.rate << row.hours << row.amount;
    const auto texts = [&] {
        QStringList shown;
        for (QLineEdit* box : sums) shown << box->text();
        return shown;
    };
    const auto categoryCells = [&] {
        QStringList cells;
        for (int col = DayColumn::Evening; col < columns; ++col) cells << grid()->Cells(col, 7);
        return cells;
    };

    // Friday 7 March: the start passes through 17:00, 20:00 and 23:00 and
    // back, moving the hours between B and Bnatt and out of them.
    QLineEdit* editor = clickCell(DayColumn::Start, 7);
    ASSERT_NE(editor, nullptr);
    std::map<QString, QStringList> afterTyped;
    for (const QString& typed : {QStringLiteral("1700"), QStringLiteral("2000"),
                                 QStringLiteral("2300"), QStringLiteral("0630")}) {
        editor->selectAll();
        for (const QChar key : typed) {
            const QStringList before = categoryCells();
            QList<QModelIndex> told;
            const auto spy =
                QObject::connect(grid()->model(), &QAbstractItemModel::dataChanged,
                                 [&](const QModelIndex& from, const QModelIndex& to) {
                                     for (int r = from.row(); r <= to.row(); ++r)
                                         for (int c = from.column(); c <= to.column(); ++c)
                                             told << grid()->model()->index(r, c);
                                 });
            QTest::keyClick(editor, key.toLatin1());
            QObject::disconnect(spy);
            const QStringList after = categoryCells();
            for (int col = DayColumn::Evening; col < columns; ++col) {
                const int i = col - DayColumn::Evening;
                if (before[i] != after[i]) {
                    EXPECT_TRUE(told.contains(grid()->model()->index(7, col)))
                        << "column " << col << " went from " << before[i].toStdString() << " to "
                        << after[i].toStdString() << " after " << typed.toStdString();
                }
            }
            // The same sums written afresh into boxes that forgot them.
            const QStringList incremental = texts();
            for (QLineEdit* box : sums)
                if (!box->isModified()) box->setText(QStringLiteral("x"));
            w.doSummera();
            EXPECT_EQ(texts(), incremental) << "after " << editor->text().toStdString();
        }
        afterTyped[typed] = categoryCells();
    }
    // The figures did move: B in the supplement column "Weekend", Bnatt
    // in the one after it.
    const int b = DayColumn::Weekend - DayColumn::Evening, bnatt = b + 1;
    EXPECT_EQ(afterTyped[QStringLiteral("2000")][b], QStringLiteral("02.00"));
    EXPECT_EQ(afterTyped[QStringLiteral("2000")][bnatt], QStringLiteral("01.50"));
    EXPECT_EQ(afterTyped[QStringLiteral("2300")][bnatt], QStringLiteral("00.50"));
    EXPECT_EQ(afterTyped[QStringLiteral("0630")][b], QStringLiteral("03.00"));
    EXPECT_EQ(w.CategoryRows()[2].hours->text(), QStringLiteral("3.00"));
    EXPECT_EQ(w.CategoryRows()[3].hours->text(), QStringLiteral("1.50"));
}

// The person's own rates under a rule set, typed into its rate boxes as a
// clerk would: kronor, a percent of the wage, an overtime rate the rule set
// leaves empty, the rule set's own figure again, and texts that are no rate.
// Each is one undo step, "spara" writes it to the settings file, the sums
// pay it at once and the person opened again shows and pays it.
TEST_F(RuleSetWindowTest, OwnRatesAreTypedPaidSavedAndShownAgain) {
    TSaldekLonDlg& w = open();
    // Friday 7 March 2025, 17:00 to 23:30: B 3:00 and Bnatt 1:30; two hours
    // of ötenkel beside them.
    typeInto(DayColumn::Start, 7, QStringLiteral("1700"));
    typeInto(DayColumn::End, 7, QStringLiteral("2330"));
    typeInto(DayColumn::OvertimeSimple, 7, QStringLiteral("0200"));
    leaveGridAndChoose(QStringLiteral("150.00"), QStringLiteral("kommunal-ab"));
    ASSERT_EQ(w.CategoryRows().size(), 6u);
    ASSERT_EQ(w.OvertimeRows().size(), 2u);
    LabeledEdit* b = w.CategoryRows()[2].rate;
    LabeledEdit* bnatt = w.CategoryRows()[3].rate;
    LabeledEdit* otenkel = w.OvertimeRows()[0].rate;
    EXPECT_FALSE(b->isReadOnly());
    EXPECT_TRUE(w.CategoryRows()[2].amount->isReadOnly());
    // The presets leave overtime unpaid until the person gives a rate.
    EXPECT_EQ(otenkel->text(), QString());
    EXPECT_EQ(w.OvertimeRows()[0].hours->text(), QStringLiteral("2.00"));
    EXPECT_EQ(w.OvertimeRows()[0].amount->text(), QString());
    EXPECT_EQ(w.LabeledEdit13->text(), QStringLiteral("893.87"));

    const auto type = [](LabeledEdit* box, const QString& text, Qt::Key end) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, end);
        QCoreApplication::processEvents();
    };
    const auto own = [&w](const char* code) -> std::optional<RateOverride> {
        const auto set = w.Settings().satser.find("kommunal-ab");
        if (set == w.Settings().satser.end()) return std::nullopt;
        const auto rate = set->second.find(code);
        if (rate == set->second.end()) return std::nullopt;
        return rate->second;
    };

    type(b, QStringLiteral("70,00"), Qt::Key_Return);
    EXPECT_EQ(own("B"), (RateOverride{false, 7000}));
    EXPECT_EQ(b->text(), QStringLiteral("70.00"));
    EXPECT_EQ(w.CategoryRows()[2].amount->text(), QStringLiteral("210.00"));
    // A percent of the hourly wage, shown in kronor with its percent beside.
    type(bnatt, QStringLiteral("50 %"), Qt::Key_Tab);
    EXPECT_EQ(own("Bnatt"), (RateOverride{true, 5000}));
    EXPECT_EQ(bnatt->text(), QStringLiteral("75.00"));
    EXPECT_TRUE(bnatt->EditLabel()->text().contains(QStringLiteral("(50.00 %)")));
    EXPECT_EQ(w.CategoryRows()[3].amount->text(), QStringLiteral("112.50"));
    type(otenkel, QStringLiteral("200"), Qt::Key_Return);
    EXPECT_EQ(own("ötenkel"), (RateOverride{false, 20000}));
    EXPECT_EQ(w.OvertimeRows()[0].amount->text(), QStringLiteral("400.00"));
    // 6.5 h x 150 + 210.00 + 112.50 + 400.00, less 30 %
    EXPECT_EQ(w.LabeledEdit13->text(), QStringLiteral("1188.25"));

    // A text that is no rate is said, and the rate stays as it was.
    struct Bad {
        const char* text;
        const char* said;
    } const bad[] = {
        {"sjuttio", "Inget tal"},
        {"-5", "negativ"},
        {"70.125", "två decimaler"},
        {"12 %%", "Inget tal"},
    };
    const PersonSettings before = w.Settings();
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.text);
        warnings.clear();
        type(b, QString::fromUtf8(c.text), Qt::Key_Return);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].contains(QString::fromUtf8(c.said))) << warnings[0].toStdString();
        EXPECT_EQ(b->text(), QStringLiteral("70.00"));
        EXPECT_EQ(w.Settings(), before);
    }
    warnings.clear();

    // The rule set's own figure takes the person's rate away; undo brings
    // it back as one step, redo takes it again.
    type(b, QStringLiteral("63.90"), Qt::Key_Return);
    EXPECT_EQ(own("B"), std::nullopt);
    EXPECT_EQ(w.LabeledEdit13->text(), QStringLiteral("1175.44"));
    w.avtalBox->setFocus();
    QTest::keyClick(w.avtalBox, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(own("B"), (RateOverride{false, 7000}));
    EXPECT_EQ(b->text(), QStringLiteral("70.00"));
    QTest::keyClick(w.avtalBox, Qt::Key_Y, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(own("B"), std::nullopt);

    // Typed and saved by key while the box still has the focus.
    b->setFocus();
    b->selectAll();
    QTest::keyClicks(b, QStringLiteral("66"));
    QTest::keyClick(b, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    const PersonSettingsRead saved = ReadPersonSettings(settingsPath().toStdString());
    EXPECT_EQ(saved.problem, "");
    const auto& rates = saved.settings.satser.at("kommunal-ab");
    EXPECT_EQ(rates,
              (std::map<std::string, RateOverride>{
                  {"B", {false, 6600}}, {"Bnatt", {true, 5000}}, {"ötenkel", {false, 20000}}}));
    EXPECT_FALSE(w.HasUnsavedChanges());
    const QString net = w.LabeledEdit13->text();
    EXPECT_EQ(net, QStringLiteral("1179.85"));

    // Opened again: the rates show and are paid.
    window.reset();
    TSaldekLonDlg& again = open();
    ASSERT_EQ(again.CategoryRows().size(), 6u);
    EXPECT_EQ(again.CategoryRows()[2].rate->text(), QStringLiteral("66.00"));
    EXPECT_EQ(again.CategoryRows()[3].rate->text(), QStringLiteral("75.00"));
    EXPECT_EQ(again.OvertimeRows()[0].rate->text(), QStringLiteral("200.00"));
    EXPECT_EQ(again.LabeledEdit13->text(), net);
}

// A damaged settings file or one naming a rule set that is not there: said
// once, the months are reckoned by grund, and nothing is written over the
// data file or the settings file until the person chooses again and saves.
TEST_F(RuleSetWindowTest, DamagedOrUnknownSettingsGiveGrundAndSaySo) {
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        const char* text;
        const char* said;
        const char* boxShows;
    } const cases[] = {
        {"{\"avtal\": [", "ingen giltig JSON", "grund"},
        {R"({"avtal":[{"från":"2025-01","id":"borttaget"}]})", "\"borttaget\" finns inte",
         "borttaget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        {
            QFile f(settingsPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.text);
        }
        warnings.clear();
        TSaldekLonDlg& w = open();
        QCoreApplication::processEvents();
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("saldek_lon0.json")));
        EXPECT_TRUE(warnings[0].contains(QString::fromUtf8(c.said))) << warnings[0].toStdString();
        EXPECT_EQ(w.avtalBox->currentData().toString(), QString::fromUtf8(c.boxShows));
        EXPECT_EQ(grid()->model()->columnCount(), int{DayColumn::Count});
        EXPECT_TRUE(w.CategoryRows().empty());
        EXPECT_FALSE(w.HasUnsavedChanges());
        click(w.BitBtn1);
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(c.text));
        window.reset();
    }
}

// Another copy of the program put another rule set into the person's
// settings file after the window read it (a damaged one): "spara" of the
// window's own choice asks, as for the data file, and reading the other
// version keeps the window's choice as a copy.
TEST_F(RuleSetWindowTest, SettingsChangedElsewhereAreAskedAbout) {
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"avtal\": [");
    }
    TSaldekLonDlg& w = open();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("skadad"))) << warnings[0].toStdString();
    const QByteArray theirs = QByteArray::fromStdString(PersonSettingsBytes([] {
        PersonSettings s;
        s.SetRuleSetFrom(2025, 1, "hrf");
        return s;
    }()));
    {
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(theirs);
    }
    chooseRuleSet(QStringLiteral("handels"));
    changedAnswer = ChangedChoice::Cancel;
    QTest::keyClick(w.avtalBox, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(changedQuestions.size(), 1);
    EXPECT_TRUE(changedQuestions[0].contains(QStringLiteral("saldek_lon0.json")))
        << changedQuestions[0].toStdString();
    EXPECT_FALSE(changedQuestions[0].contains(QStringLiteral("saldek_lon0.dat")));
    QFile settings(settingsPath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), theirs);
    settings.close();
    EXPECT_FALSE(QFileInfo::exists(slotPath(0))) << "nothing is written before the answer";
    EXPECT_TRUE(w.HasUnsavedChanges());

    // Read the other version: the window's choice is kept as a copy.
    changedAnswer = ChangedChoice::LoadOther;
    warnings.clear();
    QTest::keyClick(w.avtalBox, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.avtalBox->currentData().toString(), QStringLiteral("hrf"));
    EXPECT_FALSE(w.HasUnsavedChanges());
    const QStringList copies = QDir(folder + QStringLiteral("backup"))
                                   .entryList({QStringLiteral("saldek_lon0-osparat-*.json")});
    ASSERT_EQ(copies.size(), 1) << warnings.join(u'\n').toStdString();
    {
        QFile f(folder + QStringLiteral("backup/") + copies[0]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray copy = f.readAll();
        EXPECT_EQ(ParsePersonSettings(copy.toStdString(), "x").settings.RuleSetIdFor(2025, 3),
                  "handels");
    }
}

// A damaged settings file read by the window is kept beside it, byte for
// byte, when the window's first choice is saved over it; the data file is
// written as always.
TEST_F(RuleSetWindowTest, DamagedSettingsFileIsKeptBeforeTheFirstSaveOverIt) {
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray damaged = "{\"avtal\": [{\"från\": \"2025-0";
    {
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    TSaldekLonDlg& w = open();
    typeInto(DayColumn::Start, 7, QStringLiteral("1700"));
    typeInto(DayColumn::End, 7, QStringLiteral("2330"));
    chooseRuleSet(QStringLiteral("kommunal-ab"));
    QTest::keyClick(w.avtalBox, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(changedQuestions.isEmpty());
    EXPECT_EQ(QFileInfo(slotPath(0)).size(), static_cast<qint64>(SaldekSize));
    EXPECT_EQ(DayRec(*readSlot(0), 2025, 3, 7).TimeFrom, 17 * 3600u);
    const QStringList kept = QDir(folder).entryList({QStringLiteral("saldek_lon0-skadad-*.json")});
    ASSERT_EQ(kept.size(), 1);
    QFile original(folder + kept[0]);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), damaged);
    const PersonSettingsRead saved = ReadPersonSettings(settingsPath().toStdString());
    EXPECT_EQ(saved.problem, "");
    EXPECT_EQ(saved.settings.RuleSetIdFor(2025, 3), "kommunal-ab");
}

// Keys of the settings file that the program does not know stay, byte for
// byte, when a rule set is chosen in the window and saved.
TEST_F(RuleSetWindowTest, UnknownKeysOfTheSettingsFileStayWhenAChoiceIsSaved) {
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray theirs = "\"lönekontor\": {\"id\": 17,  \"not\": \"ring \\u00e5\"}";
    {
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\n  \"format\": 1,\n  " + theirs + ",\n  \"avtal\": []\n}\n");
    }
    TSaldekLonDlg& w = open();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    chooseRuleSet(QStringLiteral("hrf"));
    QTest::keyClick(w.avtalBox, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.HasUnsavedChanges());
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    EXPECT_TRUE(saved.contains(theirs)) << saved.toStdString();
    EXPECT_EQ(ParsePersonSettings(saved.toStdString(), "x").settings.RuleSetIdFor(2025, 3), "hrf");
}

// A broken user's copy of the person's rule set is said when the person is
// opened, naming the file, the fault and the months it leaves unreckoned; a
// link to a device and a pipe in the rule-set folder are passed over, and
// the window opens all the same.
TEST_F(RuleSetWindowTest, ABrokenRuleSetIsSaidAndNothingInItsFolderStallsTheStart) {
    const QString avtal = home.path() + QStringLiteral("/config/saldeklon/avtal");
    ASSERT_TRUE(QDir().mkpath(avtal));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(avtal + QStringLiteral("/noll.json"))), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(avtal + QStringLiteral("/ror.json")), 0600), 0);
    {
        QFile f(avtal + QStringLiteral("/kommunal-ab.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{ \"format\": 1, \"id\": \"kommunal-ab\" ");
    }
    {
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"avtal":[{"från":"2025-03","id":"kommunal-ab"}]})");
    }
    TSaldekLonDlg& w = open();
    QCoreApplication::processEvents();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("Månaderna 2025-03 – 2099-12 (avtalet "
                                                    "kommunal-ab) räknas inte: avtalet kommunal-ab "
                                                    "kan inte användas: ") +
                                     avtal + QStringLiteral("/kommunal-ab.json, rad 1")))
        << warnings[0].toStdString();
    // The box offers what can be used: neither the broken copy's preset nor
    // the names of what is no file.
    QStringList offered;
    for (int i = 0; i < w.avtalBox->count(); ++i) offered << w.avtalBox->itemData(i).toString();
    EXPECT_FALSE(offered.contains(QStringLiteral("noll")));
    EXPECT_FALSE(offered.contains(QStringLiteral("ror")));
    EXPECT_TRUE(offered.contains(QStringLiteral("hrf")));
    EXPECT_FALSE(w.HasUnsavedChanges());
}

}  // namespace
