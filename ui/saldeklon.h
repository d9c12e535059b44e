#pragma once
// The main window: person slot, year and month, the person's rates and
// identity, the day grid of the month, the month's sums, saving and
// printing. The window works on the one person `Saldek`, whose files the
// person store of the slot shown reads, writes and locks.

#include <QIcon>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "datafolder.h"
#include "daygridhandler.h"
#include "person.h"
#include "personquestions.h"
#include "usualweek.h"

class DayGrid;
class EditHistory;
class ExportMenus;
class OverviewDialog;
class QDate;
struct PersonRules;
class LabeledEdit;
class QLabel;
struct PayTerms;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPainter;
class QPrinter;
class QPushButton;
class SpinEdit;
struct DaySplitMemo;
class PersonStore;
struct FileResult;
struct PersonSettings;
struct RuleSet;
struct RuleSetCatalog;
struct SlotOpening;

class TSaldekLonDlg : public QWidget, private DayGridHandler, private PersonQuestions {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate: loads person slot 0 from the
    // data folder and shows the month stored in its file.
    explicit TSaldekLonDlg(QWidget* parent = nullptr);
    ~TSaldekLonDlg() override;

    // --- Seams for the dialogs ---------------------------------------------
    // Every dialog the window shows goes through one of these members, so a
    // test can answer it without a modal dialog. Each starts out showing the
    // real dialog, owned by the window.

    // Printer setup before printing ("utskrift"); the printer is already
    // set to landscape. True prints, false cancels.
    std::function<bool(QPrinter& printer)> confirmPrinter;
    // Where to write the PDF file ("pdf"); gets the suggested path, gives the
    // chosen path or an empty text to cancel.
    std::function<QString(const QString& suggestedPath)> choosePdfFile;
    // A warning to the user (a file that could not be read, saved or
    // printed), in a message box titled "Bolvenda64".
    std::function<void(const QString& text)> showWarning;

    // The questions about the person's files (save before closing, take a
    // person over, a file changed on disk): the window's own message boxes,
    // or `questions` when given (null gives the window's own back).
    using SaveChoice = PersonQuestions::SaveChoice;
    using ChangedChoice = PersonQuestions::ChangedChoice;
    void setQuestions(PersonQuestions* questions) { questions_ = questions; }

    // The store of the person shown: its files, lock and kept versions.
    const PersonStore& Store() const { return *store_; }

    // "Vanlig vecka…": the person's usual week, shown and changed; true when
    // the user confirmed the week given back.
    std::function<bool(UsualWeek& week)> editUsualWeek;
    // "Fyll månaden" over a month with public holidays or major-holiday days
    // among its empty days: whether to fill those too.
    enum class DaysOffChoice { Fill, Skip, Cancel };
    std::function<DaysOffChoice(const QString& text)> askFillDaysOff;

    // Today's date, which a new person opens on; tests set their own.
    static std::function<QDate()> Today;

    // --- Record and window ----------------------------------------------------
    // Record to window: the month's grid, rates, identity texts and tax
    // percent. Nothing when Year or Month is out of range.
    void SetData();
    // Window to record: the rates the user changed, the identity texts and
    // the tax percent (the days are stored as they are typed); always true.
    // Nothing when Year or Month is out of range.
    bool GetData();
    // The grid's rows for the record's month.
    void topRowCol();
    // Column widths, row heights, the year spin's bounds and position and
    // the month box's selection. Run once at start.
    void topRowColScale();
    // Shows the sums of the person, month, rates, holiday pay and tax percent
    // on screen in the eleven result fields (hours, amounts, net pay). Runs
    // after every change of any of them.
    void doSummera();

    // The pay terms the sums on screen use: the rates as their boxes show
    // them (one that is no number pays nothing), the holiday pay as ticked
    // and the tax percent of its box.
    PayTerms shownTerms() const;

    // "Översikt" (F8): every person's month beside the one on screen. Made
    // on first use and kept; shown and raised.
    void showOverview();
    // The person slot on screen: the one loaded last, also while the person
    // spin is still on its way to another.
    int ShownSlot() const { return shownSlot_; }
    // Shows person `slot` as the person spin does (the person on screen is
    // saved first, with the questions that may need), but on year-month
    // rather than on the month the person was last shown on: "Översikt"
    // opens a person on the month it shows. Nothing for the person on
    // screen.
    void ShowPersonOn(int slot, int year, int month);
    OverviewDialog* overview() const { return overview_; }

    // Whether the person's data (days of every year, rates, identity texts,
    // tax percent) differs from what was last loaded or saved. Runs GetData
    // first.
    bool HasUnsavedChanges();

    // --- Handlers -------------------------------------------------------------
    // Spin handlers: asked before the spin moves to NewValue; false refuses.
    bool UpDown1ChangingEx(int NewValue);  // year
    bool UpDown2ChangingEx(int NewValue);  // person slot: saves, then loads
    bool UpDown3ChangingEx(int NewValue);  // tax percent
    void ComboBox1Change();                // month chosen
    void CheckBox1Click();
    void BitBtn1Click();  // "spara"
    void BitBtn2Click();  // "avsluta"
    void BitBtn3Click();  // "summera"
    void BitBtn4Click();  // "utskrift"
    void BitBtn5Click();  // "pdf"

    // Paints a day grid cell (columns and rows as in daycolumns.h) from the
    // day record; false leaves the grid's own drawing.
    bool StringGrid1DrawCellfixed(QPainter& canvas, const QRect& Rect, int ACol, int ARow,
                                  bool special);

    // --- Controls (owned by the window, named after themselves) -------------
    QLineEdit* MaskEdit2;  // person slot number, the box of UpDown2
    SpinEdit* UpDown2;
    QLineEdit* MaskEdit1;  // year, the box of UpDown1
    SpinEdit* UpDown1;
    QComboBox* ComboBox1;        // month
    QPushButton* BitBtn1;        // spara
    QPushButton* BitBtn2;        // avsluta
    QPushButton* BitBtn3;        // summera
    QPushButton* BitBtn4;        // utskrift
    QPushButton* BitBtn5;        // pdf
    LabeledEdit* LabeledEdit1;   // hourly wage timlon
    LabeledEdit* LabeledEdit2;   // rate obvardlon
    LabeledEdit* LabeledEdit3;   // rate obnattlon
    LabeledEdit* LabeledEdit4;   // rate obhelglon
    LabeledEdit* LabeledEdit18;  // rate obstorhelglon
    LabeledEdit* LabeledEdit5;   // month's working hours
    LabeledEdit* LabeledEdit6;   // weekday-evening supplement hours
    LabeledEdit* LabeledEdit7;   // night supplement hours
    LabeledEdit* LabeledEdit8;   // weekend supplement hours
    LabeledEdit* LabeledEdit17;  // major-holiday supplement hours
    LabeledEdit* LabeledEdit9;   // month's pay for the working hours
    LabeledEdit* LabeledEdit10;  // weekday-evening supplement amount
    LabeledEdit* LabeledEdit11;  // night supplement amount
    LabeledEdit* LabeledEdit12;  // weekend supplement amount
    LabeledEdit* LabeledEdit19;  // major-holiday supplement amount
    LabeledEdit* LabeledEdit14;  // personnummer
    LabeledEdit* LabeledEdit15;  // namn
    LabeledEdit* LabeledEdit16;  // område
    QLineEdit* MaskEdit3;        // tax percent, the box of UpDown3
    SpinEdit* UpDown3;
    LabeledEdit* LabeledEdit13;  // net pay after tax, "månadslön 30% skatt"
    QCheckBox* CheckBox1;        // include holiday pay in the sum
    DayGrid* StringGrid1;        // the month's days
    ExportMenus* exportMenus;    // the menus of "pdf" and "utskrift": exports, preview
    QComboBox* avtalBox;         // the agreement rule set, from the shown month on: "avtal"
    QLabel* avtalFrom;           // the month the shown month's rule set applies from

    // The person's settings beside the data file, as the window holds them
    // (the rule sets by month, the usual week); saved with "spara", in the
    // same save as the data file.
    const PersonSettings& Settings() const { return *settings_; }
    // The person's rule sets as the window reckons them: its settings and
    // the rule sets it read at start, for exports that must give the
    // window's figures.
    std::shared_ptr<PersonRules> ShownPersonRules() const;
    // The rule set the shown month is reckoned by, with the person's rates.
    const RuleSet& ShownRules() const { return *shownRules_; }
    // The fields of a rule set's categories (rate in kronor, hours, amount),
    // one row per category; none under the built-in rules. The rate is the
    // person's to type: kronor ("26.10") or a percent of the hourly wage
    // ("55 %"); an empty box or the rule set's own figure gives the rule
    // set's rate back.
    struct CategoryFields {
        LabeledEdit* rate;
        LabeledEdit* hours;
        LabeledEdit* amount;
        // The rate the sums last wrote into the rate box, in öre; none for
        // an empty box.
        std::optional<std::int64_t> rateShown;
    };
    const std::vector<CategoryFields>& CategoryRows() const { return categoryRows_; }
    // The same for the two overtime amounts (ötenkel, ötkval) under a rule
    // set: their rates, typed as above, the month's overtime hours and their
    // pay; none under the built-in rules.
    const std::vector<CategoryFields>& OvertimeRows() const { return overtimeRows_; }
    // The user chose the rule set `id` in the box: it applies from the shown
    // month on.
    void avtalBoxChange(const QString& id);
    // Puts the person's settings in place (an undo or redo of a choice in the
    // box, of an own rate or of the usual week): the box, the grid and the
    // sums follow.
    void applySettings(const PersonSettings& settings);
    QLabel* gridNotice = nullptr;  // what a paste into the grid left out: "3 celler hoppades över"

    // --- The person's usual week (kept in the person's settings file) --------
    // Shows the usual week; what the user confirms goes into the window's
    // settings as one undo step, saved with "spara".
    void EditUsualWeek();
    // Fills every empty day of the shown month from the usual week (Ctrl+Shift+F);
    // public holidays and major-holiday days only when the user asks. One undo step.
    void FillMonth();
    // Copies the week before onto the week of the current cell's day
    // (Ctrl+Shift+W). One undo step.
    void SameAsLastWeek();

    QLabel* StatusLine;  // what was last written and when: "Sparat 14:02 – person 3"

    // Says on the status line what was just written, with the local time
    // where it matters.
    void showStatus(const QString& text, const QString& toolTip = QString());
    // "Exporterat till timmar-2018-09.xlsx 14:03", the whole path as tooltip.
    void showExported(const QString& path);

    // Undo and redo of whole cell edits and of the rate and identity boxes.
    EditHistory& History() const { return *history_; }
    void Undo();
    void Redo();

    // The printer "utskrift" prints on; kept for the whole run once made.
    // It is made on first use: loading the print system slows the start.
    QPrinter& Printer();

signals:
    // The sums on screen may have changed: a day, a rate, the tax percent,
    // the holiday pay, the month or the person.
    void shownSumsChanged();
    // The person on screen was written to its data file.
    void personSaved();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The day grid's drawing (DayGridHandler).
    bool gridDrawCell(QPainter& painter, const QRect& rect, int col, int row,
                      bool special) override;

    // The window's own questions (PersonQuestions), in message boxes.
    SaveChoice AskSaveChanges() override;
    bool AskTakeOver(const QString& text) override;
    ChangedChoice AskChangedOnDisk(const QString& text, const QString& paths) override;
    PersonQuestions& questions() { return questions_ ? *questions_ : *this; }

    EditHistory* history_ = nullptr;
    OverviewDialog* overview_ = nullptr;

    // The five rate boxes, timlön first.
    std::array<LabeledEdit*, 5> rateEdits() const;
    // The rate a box shows: the record's own while the box holds the text
    // SetData wrote, else what the user typed; nothing for a text that is
    // no number.
    std::optional<double> shownRate(std::size_t i) const;
    // What SetData wrote into each rate box.
    std::array<QString, 5> rateTextsShown_;

    // Shows person 0, opened already.
    void FormCreate(const SlotOpening& first);
    void buildControls();
    void wireHandlers();
    void setTabOrder_();
    // The actions of the usual week and the grid's menu.
    void wireUsualWeek();
    // Record to window, or an empty grid while the record's month is out of
    // range, so no other person's days stay in view.
    void showRecord();
    // Saves to the slot loaded last; a failure is shown. True when saved.
    // A person held by another copy, or a file changed on disk, is asked
    // about first; `failureTail` ends the failure message.
    bool saveRecord(const QString& failureTail = QString());
    // Opens the slot with a store of its own (the store of the person shown
    // before, and its lock, let go first), or reads the person shown again:
    // takes the lock and loads. What the user must know (a file that could
    // not be read, a damaged file, a person held by another copy) comes back
    // as text, empty when there is nothing to say.
    QString loadSlot(int slot);
    // The second half of loadSlot: makes the slot just opened the one shown.
    QString showOpened(int slot, const SlotOpening& opening);
    // Shows the record just loaded: year, month, grid and fields.
    void showLoaded();
    void rememberSavedState();
    // The title and "spara" say whether the person is read-only here, and
    // why, for as long as it is.
    void showReadOnlyState();
    // Shows a warning; a spin held down stops repeating first.
    void warn(const QString& text);
    void updateNetPayCaption();
    void selectMonthBox();

    // The rule sets: the box's items, the grid's columns and the fields
    // follow the shown month's.
    void showRuleSet();
    // Takes the settings the store read with the person; what is wrong
    // with them, or empty.
    QString loadSettings();
    // Makes `after` the person's settings as one undo step.
    void changeSettings(PersonSettings after);
    int gridTop() const;
    // Rows of rate, hours and amount fields, one per category or overtime
    // amount of the shown rule set, made or taken down to `count`; the first
    // row's top is the `first`th supplement row.
    void fitFieldRows(std::vector<CategoryFields>& rows, int count, int first,
                      const char* namePrefix);
    // The person's own rate typed into a rate box of a rule set's row: one
    // step of the undo, saved with "spara". A text that is no rate is said,
    // and the box shows the rate again. Nothing when the box's text was not
    // changed by the user.
    void takeOwnRate(LabeledEdit* rateBox);
    // Takes every rate box's typed text (a save or a move may come by key,
    // while the box still has the focus).
    void takeOwnRates();

    std::unique_ptr<PersonSettings> settings_, savedSettings_;
    std::shared_ptr<const RuleSetCatalog> catalog_;
    std::shared_ptr<const RuleSet> shownRules_;
    // The shown month's days as split by shownRules_, kept between the sums
    // that follow each key.
    std::unique_ptr<DaySplitMemo> splitMemo_;
    std::vector<CategoryFields> categoryRows_, overtimeRows_;

    std::unique_ptr<QPrinter> printer_;
    DataFolder dataFolder_;
    std::unique_ptr<PersonStore> store_;    // the person shown
    PersonQuestions* questions_ = nullptr;  // who answers; null: the window itself
    std::unique_ptr<TPerson> savedState_;   // the person's data as last loaded or saved
    // The picture and tooltip of "spara" while the person can be saved.
    struct SaveLook {
        QIcon icon;
        QString toolTip;
    };
    std::optional<SaveLook> saveLook_;
    int shownSlot_ = 0;  // the person slot loaded last
    // The month the person switch under way opens on, in place of the
    // person's own (ShowPersonOn); none for the spin's own switches.
    std::optional<std::pair<int, int>> openOn_;
};

// The program's main window.
extern TSaldekLonDlg* SaldekLonDlg;
