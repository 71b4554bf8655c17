/*
 * Builds the seven-tab options window over m_values, a copy of the session's options taken in the
 * constructor, and keeps every edit in that copy until Close. Lists, the palette and the font
 * button write into m_values as they change, while radio groups and check boxes are read back only
 * by collectChoices at Close. showValues must run after all pages are built because it fills
 * widgets on every page, and pageChanged with refreshPaging keeps non-supervisors off the Security
 * and Users pages. Label and colour templates bypass m_values and are written to files in the
 * settings folder straight away. closeOptions checks a changed data root, may ask about passwords,
 * stores everything through StoreOptions and accepts.
 */
#include "TOptionsDlg.h"

#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"
#include "controls/TemplateChoiceDlg.h"
#include "controls/TLoadLabelsDlg.h"
#include "controls/TPaletteGrid.h"
#include "editors/TDirEdit.h"
#include "security/TUserLstDlg.h"
#include "settings/FieldTexts.h"
#include "store/Prompts.h"
#include "store/Session.h"
#include "store/TLabelTemplateList.h"
#include "TLoadColorsDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Each radio button's id is its position in choices, so a stored setting is exactly the id of the
// button to check; "Show Only Menus", for example, has id 1. The group is parented to owner rather
// than the box, and is handed back through the reference so the caller's member points at it.
QGroupBox* radioGroup(const QString& title, const QStringList& choices, QButtonGroup*& group, QObject* owner)
{
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(owner);
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices[i]);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch();
    return box;
}

// An id without a button, such as -1 or one past the last choice, leaves the group as it was, and
// an unchecked group then reports checkedId() -1 to collectChoices. Checking from code emits no
// clicked or idClicked signal, so callers refresh dependent widgets themselves.
void check(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

// Auto-default is off so no button becomes the default merely by taking focus; CloseBtn is made
// the default in the constructor. An empty hint gives no tooltip.
QPushButton* hintedButton(const QString& text, const QString& hint)
{
    auto* button = new QPushButton(text);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

// bold maps only to QFont::Bold or QFont::Normal, so weights in between are not carried over.
QFont fontOf(const settings::FontSpec& spec)
{
    QFont font(spec.name, spec.pointSize, spec.bold ? QFont::Bold : QFont::Normal, spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    return font;
}

} // namespace

TOptionsDlg::TOptionsDlg(store::Session& session, store::Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Pages(new QTabWidget),
      CloseBtn(hintedButton(QStringLiteral("&Close"), QStringLiteral("Close and Save Options"))),
      HelpBtn(hintedButton(QStringLiteral("&Help"), QString())),
      PreviousBtn(hintedButton(QStringLiteral("<< &Previous"), QString())),
      NextBtn(hintedButton(QStringLiteral("&Next >>"), QString())), m_session(session), m_prompts(prompts),
      m_values(options::OptionsOf(session)), m_wasMultiUser(session.program.usersCount == 1),
      m_dateFields(options::DateFields(session, session.captions))
{
    setObjectName(QStringLiteral("OptionsDlg"));
    setWindowTitle(QStringLiteral("Options"));
    setProperty("helpContext", helpContext);
    // The label template list is read from its list file in the settings folder once, here;
    // saveLabelTemplate and loadLabelTemplate rewrite that same file.
    m_labelTemplates =
        std::make_unique<store::TLabelTemplateList>(m_values.captions, session.folders.settings);
    m_labelTemplates->LoadList(session.folders.settings + QLatin1Char('/') +
                               store::TLabelTemplateList::ListFileName);

    Pages->setObjectName(QStringLiteral("Pages"));
    // Tabs are added in Page enum order, since showPage, pageChanged and lastOpenPage compare tab
    // indexes with its values.
    Pages->addTab(buildUserInterfacePage(), QStringLiteral("User Interface"));
    Pages->addTab(buildDataPage(), QStringLiteral("Data"));
    Pages->addTab(buildDatePage(), QStringLiteral("Date"));
    Pages->addTab(buildColorsPage(), QStringLiteral("Colors"));
    Pages->addTab(buildFontsPage(), QStringLiteral("Fonts"));
    Pages->addTab(buildSecurityPage(), QStringLiteral("Security"));
    Pages->addTab(buildUsersPage(), QStringLiteral("Users"));

    auto* side = new QVBoxLayout;
    side->addWidget(CloseBtn);
    side->addWidget(HelpBtn);
    side->addStretch();
    auto* paging = new QHBoxLayout;
    paging->addWidget(PreviousBtn);
    paging->addStretch();
    paging->addWidget(NextBtn);
    auto* left = new QVBoxLayout;
    left->addWidget(Pages, 1);
    left->addLayout(paging);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);
    // Only CloseBtn is a default button; the other buttons come from hintedButton with
    // auto-default off.
    CloseBtn->setDefault(true);

    connect(CloseBtn, &QPushButton::clicked, this, &TOptionsDlg::closeOptions);
    connect(HelpBtn, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
    // Previous on the first tab asks for -1 and Next past the last asks for PageCount; showPage
    // ignores both.
    connect(PreviousBtn, &QPushButton::clicked, this, [this] { showPage(Pages->currentIndex() - 1); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { showPage(Pages->currentIndex() + 1); });
    // currentChanged fires for tab clicks as well as for showPage, so pageChanged is the one place
    // where supervisor-only pages are refused.
    connect(Pages, &QTabWidget::currentChanged, this, &TOptionsDlg::pageChanged);

    // The default chooser shows the modal font dialog and maps Cancel to nullopt; setFontChooser
    // can replace it before changeFont runs.
    m_fontChooser = [this](const QFont& font) -> std::optional<QFont> {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, this);
        return ok ? std::optional<QFont>(chosen) : std::nullopt;
    };
    // The first tab became current when it was added, before this connection existed, so
    // showPage(UserInterfacePage) emits no currentChanged and refreshPaging must be called
    // directly to hide Previous.
    showValues();
    showPage(UserInterfacePage);
    refreshPaging();
}

TOptionsDlg::~TOptionsDlg() = default;

// changeFont passes the font to start from and treats nullopt as no change.
void TOptionsDlg::setFontChooser(std::function<std::optional<QFont>(const QFont&)> chooser)
{
    m_fontChooser = std::move(chooser);
}

QWidget* TOptionsDlg::buildUserInterfacePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("UserInterfacePage"));
    auto* grid = new QGridLayout(page);
    grid->addWidget(radioGroup(QStringLiteral("Menus and Speed Bars"),
                               {QStringLiteral("Show Both Menus and Speed Bars"),
                                QStringLiteral("Show Only Menus"), QStringLiteral("Show Only Speed Bars")},
                               MenusAndSpeedBars, this),
                    0, 0);
    grid->addWidget(radioGroup(QStringLiteral("Letter Tabs (A..Z)"),
                               {QStringLiteral("Use Letter Tabs"), QStringLiteral("Don't Use Letter Tabs")},
                               LetterTabs, this),
                    0, 1);
    grid->addWidget(radioGroup(QStringLiteral("Letter Tabs Location"),
                               {QStringLiteral("Center"), QStringLiteral("Right")}, LetterTabsLocation, this),
                    0, 2);
    grid->addWidget(radioGroup(QStringLiteral("Hint Messages"),
                               {QStringLiteral("Show Hint Messages"), QStringLiteral("Hide Hint Messages")},
                               HintMessages, this),
                    1, 0);
    grid->addWidget(radioGroup(QStringLiteral("SpeedBar Location"),
                               {QStringLiteral("Top"), QStringLiteral("Bottom")}, SpeedBarLocation, this),
                    1, 1);
    grid->addWidget(radioGroup(QStringLiteral("Record Delete Mode"),
                               {QStringLiteral("Ask User To Confirm"), QStringLiteral("Immediate Delete")},
                               RecordDeleteMode, this),
                    1, 2);
    DisplayTips = new QCheckBox(QStringLiteral("Display Tips On Startup"));
    AutoFill = new QCheckBox(QStringLiteral("Auto-Fill"));
    NoReminders = new QCheckBox(QStringLiteral("Don't Display Reminders"));
    TrayIcon = new QCheckBox(QStringLiteral("Display Tray Icon"));
    grid->addWidget(DisplayTips, 2, 0);
    grid->addWidget(AutoFill, 2, 1);
    grid->addWidget(NoReminders, 3, 0);
    grid->addWidget(TrayIcon, 3, 1);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TOptionsDlg::buildDataPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DataPage"));
    QGroupBox* initial = radioGroup(
        QStringLiteral("Initial Data File"),
        {QStringLiteral("Load Default File"), QStringLiteral("Load Last Used File")}, InitialDataFile, this);

    auto* labels = new QGroupBox(QStringLiteral("Modify Labels"));
    LabelList = new QListWidget;
    LabelList->setObjectName(QStringLiteral("LabelList"));
    LabelList->setToolTip(QStringLiteral("Click To Select Label"));
    NewLabel = new QLineEdit;
    NewLabel->setObjectName(QStringLiteral("NewLabel"));
    NewLabel->setToolTip(QStringLiteral("Enter New Label Here"));
    NewLabel->setMaxLength(255);
    ChangeLabelBtn = hintedButton(QStringLiteral("Change"), QStringLiteral("Replace Selected Label"));
    SaveLabelsBtn =
        hintedButton(QStringLiteral("&Save"), QStringLiteral("Click here to Save Labels As A Template"));
    LoadLabelsBtn =
        hintedButton(QStringLiteral("&Load"), QStringLiteral("Click here to Load Labels From A Template"));
    auto* listLabel = new QLabel(QStringLiteral("Labels:"));
    listLabel->setBuddy(LabelList);
    auto* newLabel = new QLabel(QStringLiteral("New Label:"));
    newLabel->setBuddy(NewLabel);
    auto* templates = new QHBoxLayout;
    templates->addWidget(SaveLabelsBtn);
    templates->addWidget(LoadLabelsBtn);
    auto* labelsLayout = new QGridLayout(labels);
    labelsLayout->addWidget(listLabel, 0, 0);
    labelsLayout->addWidget(LabelList, 1, 0, 4, 1);
    labelsLayout->addWidget(newLabel, 1, 1);
    labelsLayout->addWidget(NewLabel, 2, 1);
    labelsLayout->addWidget(ChangeLabelBtn, 3, 1);
    labelsLayout->addLayout(templates, 5, 0, 1, 2);
    labelsLayout->setRowStretch(4, 1);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(initial);
    layout->addWidget(labels, 1);

    connect(ChangeLabelBtn, &QPushButton::clicked, this, &TOptionsDlg::changeLabel);
    // Enter in NewLabel runs the same check-and-replace as the Change button.
    connect(NewLabel, &QLineEdit::returnPressed, this, &TOptionsDlg::changeLabel);
    connect(SaveLabelsBtn, &QPushButton::clicked, this, &TOptionsDlg::saveLabelTemplate);
    connect(LoadLabelsBtn, &QPushButton::clicked, this, &TOptionsDlg::loadLabelTemplate);
    // Picking a label copies its text into NewLabel, so Change starts from the current text;
    // losing the current item gives empty text.
    connect(LabelList, &QListWidget::currentTextChanged, NewLabel, &QLineEdit::setText);
    return page;
}

QWidget* TOptionsDlg::buildDatePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DatePage"));
    auto* fields = new QGroupBox(QStringLiteral("Date Fields"));
    DateFieldList = new QListWidget;
    DateFieldList->setObjectName(QStringLiteral("DateFieldList"));
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->addWidget(DateFieldList);
    QGroupBox* formats = radioGroup(QStringLiteral("Date Format"),
                                    {QStringLiteral("MM/DD/YYYY"), QStringLiteral("DD/MM/YYYY"),
                                     QStringLiteral("YYYY/MM/DD"), QStringLiteral("YYYY")},
                                    DateFormat, this);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(fields, 1);
    layout->addWidget(formats, 1);
    // Rows follow m_dateFields order, so row i of DateFieldList describes m_dateFields[i]; both
    // format handlers depend on that.
    for (const options::DateFieldEntry& field : m_dateFields)
        DateFieldList->addItem(field.caption);
    // With no date fields the list and the format group are both disabled, and showValues selects
    // no row.
    const bool any = !m_dateFields.isEmpty();
    fields->setEnabled(any);
    formats->setEnabled(any);
    connect(DateFieldList, &QListWidget::currentRowChanged, this, &TOptionsDlg::showDateFormat);
    // The clicked id goes to the slot the field names, not to the row: row 1 with formatIndex 3
    // and "YYYY/MM/DD" (id 2) clicked sets dateFormats[3] to 2. Without a current row the click is
    // dropped.
    connect(DateFormat, &QButtonGroup::idClicked, this, [this](int format) {
        const int row = DateFieldList->currentRow();
        if (row >= 0 && row < m_dateFields.size())
            m_values.dateFormats[m_dateFields[row].formatIndex] = format;
    });
    return page;
}

QWidget* TOptionsDlg::buildColorsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ColorsPage"));
    ElementList = new QListWidget;
    ElementList->setObjectName(QStringLiteral("ElementList"));
    // Row i of ElementList is colour slot i of m_values.colors, the index showElementColor and
    // chooseColor use.
    for (const QString& name : options::ColorElementNames)
        ElementList->addItem(name);
    // A fixed-pitch family is requested at the list's current size; Qt's font matching substitutes
    // another family if that one is absent.
    ElementList->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), ElementList->font().pointSize()));
    Palette = new TPaletteGrid;
    SaveColorsBtn =
        hintedButton(QStringLiteral("&Save"), QStringLiteral("Click here to Save Color Template"));
    LoadColorsBtn =
        hintedButton(QStringLiteral("&Load"), QStringLiteral("Click here to Load Color Template"));
    auto* elementsLabel = new QLabel(QStringLiteral("Application Elements:"));
    elementsLabel->setBuddy(ElementList);
    auto* templates = new QGroupBox(QStringLiteral("Color Template"));
    auto* templatesLayout = new QVBoxLayout(templates);
    templatesLayout->addWidget(SaveColorsBtn);
    templatesLayout->addWidget(LoadColorsBtn);
    auto* grid = new QGridLayout(page);
    grid->addWidget(elementsLabel, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Colors:")), 0, 1);
    grid->addWidget(ElementList, 1, 0, 2, 1);
    grid->addWidget(Palette, 1, 1, Qt::AlignTop);
    grid->addWidget(templates, 1, 2, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    connect(ElementList, &QListWidget::currentRowChanged, this, &TOptionsDlg::showElementColor);
    // A palette click changes the colour of whichever element row is current.
    connect(Palette, &TPaletteGrid::cellClicked, this, &TOptionsDlg::chooseColor);
    connect(SaveColorsBtn, &QPushButton::clicked, this, &TOptionsDlg::saveColorTemplate);
    connect(LoadColorsBtn, &QPushButton::clicked, this, &TOptionsDlg::loadColorTemplate);
    return page;
}

QWidget* TOptionsDlg::buildFontsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("FontsPage"));
    QGroupBox* component =
        radioGroup(QStringLiteral("Component"),
                   {QStringLiteral("Record Buttons"), QStringLiteral("One-Line Edit Fields"),
                    QStringLiteral("Multi-Line Edit Fields")},
                   FontComponent, this);
    auto* font = new QGroupBox(QStringLiteral("Font"));
    FontName = new QLineEdit;
    FontStyle = new QLineEdit;
    FontSize = new QLineEdit;
    auto* form = new QGridLayout(font);
    // Each caption names its edit; the object name drops the trailing colon, so "Size:" gives
    // "FontSize".
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Name:", FontName}, {"Style:", FontStyle}, {"Size:", FontSize}};
    int row = 0;
    for (const auto& [caption, edit] : rows) {
        // Fonts change only through ChangeFontBtn, which writes m_values and then refreshes these
        // fields.
        edit->setReadOnly(true);
        edit->setObjectName(QStringLiteral("Font") + QString::fromLatin1(caption).chopped(1));
        form->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        form->addWidget(edit, row++, 1);
    }
    ChangeFontBtn = hintedButton(QStringLiteral("Change Font"), QString());
    form->addWidget(ChangeFontBtn, row, 1, Qt::AlignRight);
    form->setRowStretch(row + 1, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(component);
    layout->addWidget(font, 1);
    // Switching component only redisplays; the FontSpec shown is the one at the clicked id.
    connect(FontComponent, &QButtonGroup::idClicked, this, &TOptionsDlg::showFont);
    connect(ChangeFontBtn, &QPushButton::clicked, this, &TOptionsDlg::changeFont);
    return page;
}

QWidget* TOptionsDlg::buildSecurityPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SecurityPage"));
    QGroupBox* password = radioGroup(
        QStringLiteral("Password"),
        {QStringLiteral("Password Required"), QStringLiteral("Password Not Required")}, Password, this);
    // The box is kept as a member so usersCountChanged can disable it on a 1-user system.
    PublicAccessBox =
        radioGroup(QStringLiteral("Public Files Access Rights (All Users)"),
                   {QStringLiteral("As Specified In Accounts"), QStringLiteral("Read and Write"),
                    QStringLiteral("Read Only"), QStringLiteral("None")},
                   PublicAccess, this);
    // The typed folder is compared with the session's data root only in closeOptions; nothing
    // changes before Close.
    DataRoot = new TDirEdit;
    DataRoot->setObjectName(QStringLiteral("DataRoot"));
    auto* rootLabel = new QLabel(QStringLiteral("Data Root Directory:"));
    rootLabel->setBuddy(DataRoot);
    auto* grid = new QGridLayout(page);
    grid->addWidget(password, 0, 0);
    grid->addWidget(PublicAccessBox, 0, 1);
    grid->addWidget(rootLabel, 1, 0, 1, 2);
    grid->addWidget(DataRoot, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* TOptionsDlg::buildUsersPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("UsersPage"));
    QGroupBox* count =
        radioGroup(QStringLiteral("Users Count"),
                   {QStringLiteral("1-User System"), QStringLiteral("Multi-User System")}, UsersCount, this);
    UserAccountsBtn =
        hintedButton(QStringLiteral("&User Accounts"), QStringLiteral("View or Modify User Accounts"));
    auto* layout = new QGridLayout(page);
    layout->addWidget(count, 0, 0);
    layout->addWidget(UserAccountsBtn, 0, 1, Qt::AlignTop);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(2, 1);
    // idClicked fires on clicks only, so showValues calls usersCountChanged itself after checking
    // the stored count.
    connect(UsersCount, &QButtonGroup::idClicked, this, &TOptionsDlg::usersCountChanged);
    connect(UserAccountsBtn, &QPushButton::clicked, this, &TOptionsDlg::openUserAccounts);
    return page;
}

// Fills every page from m_values, except DataRoot, which shows the session's current data root.
// LabelList->addItems appends, so this runs once, on an empty list.
void TOptionsDlg::showValues()
{
    const settings::DatabaseSettings& database = m_values.database;
    check(MenusAndSpeedBars, database.menusAndSpeedBars);
    check(LetterTabs, database.letterTabs);
    check(LetterTabsLocation, database.letterTabsLocation);
    check(HintMessages, database.hintMessages);
    check(SpeedBarLocation, database.speedBarLocation);
    check(RecordDeleteMode, database.recordDeleteMode);
    DisplayTips->setChecked(database.displayTipsOnStartup);
    AutoFill->setChecked(database.autoFill);
    NoReminders->setChecked(!database.showReminders);
    TrayIcon->setChecked(database.displayTrayIcon);
    check(InitialDataFile, database.initialDataFile);
    LabelList->addItems(m_values.captions);

    DateFieldList->setCurrentRow(m_dateFields.isEmpty() ? -1 : 0);
    showDateFormat();
    // Selecting row 0 goes through currentRowChanged to showElementColor, so the palette marks
    // slot 0's colour.
    ElementList->setCurrentRow(0);
    // check() emits no idClicked, so showFont is called directly to fill the font fields for the
    // first component.
    check(FontComponent, settings::DatabaseSettings::RecordButtonFont);
    showFont();

    const settings::ProgramSettings& program = m_values.program;
    check(Password, program.passwordMode);
    check(PublicAccess, program.publicAccess);
    DataRoot->setText(m_session.folders.dataRoot);
    check(UsersCount, program.usersCount);
    // usersCountChanged enables or disables the accounts button and public access box to match the
    // stored count.
    usersCountChanged();
}

// Indexes outside 0..PageCount-1 are ignored, which is how Previous on the first page and Next
// past the last do nothing.
void TOptionsDlg::showPage(int page)
{
    if (page >= 0 && page < PageCount)
        Pages->setCurrentIndex(page);
}

void TOptionsDlg::pageChanged(int page)
{
    // A non-supervisor on Fonts (4) who clicks Security (5) is put back on 4 with a beep and a
    // warning. The blocker stops this setCurrentIndex from calling pageChanged again.
    if (page >= SecurityPage && !m_session.supervisor) {
        const QSignalBlocker blocker(Pages);
        Pages->setCurrentIndex(m_shownPage);
        QApplication::beep();
        m_prompts.warning(QString::fromLatin1(SupervisorOnlyMessage));
        return;
    }
    // m_shownPage is the last page that was allowed, the one to return to after a refusal.
    m_shownPage = page;
    refreshPaging();
}

int TOptionsDlg::lastOpenPage() const
{
    // Next is hidden on this page: Users (6) for a supervisor, Fonts (4) otherwise, so paging
    // never lands on a refused page.
    return m_session.supervisor ? UsersPage : FontsPage;
}

void TOptionsDlg::refreshPaging()
{
    PreviousBtn->setVisible(m_shownPage > 0);
    NextBtn->setVisible(m_shownPage < lastOpenPage());
}

// --- Labels ---------------------------------------------------------------------------------------------

void TOptionsDlg::changeLabel()
{
    // A replacement passes three checks in order: a selected row, CheckNewLabel against the
    // captions (empty or duplicate), then unstorableCharactersMessage; only when all pass do
    // m_values.captions and the list row change.
    const int row = LabelList->currentRow();
    const QString text = NewLabel->text();
    if (row < 0) {
        m_prompts.error(QStringLiteral("Please select the Label first!"));
    } else {
        switch (options::CheckNewLabel(m_values.captions, row, text)) {
        case options::LabelProblem::Empty:
            m_prompts.error(QStringLiteral("Empty Labels are not Allowed!"));
            break;
        case options::LabelProblem::Duplicate:
            m_prompts.error(QStringLiteral("Duplicate Labels are not Allowed!"));
            break;
        case options::LabelProblem::None:
            if (const QString problem = messages::unstorableCharactersMessage(text); !problem.isEmpty()) {
                m_prompts.error(problem);
                break;
            }
            // LabelList was filled from m_values.captions in the same order, so the same row index
            // updates both.
            m_values.captions[row] = text;
            LabelList->item(row)->setText(text);
            break;
        }
    }
    // Focus returns to the list whatever the outcome.
    LabelList->setFocus();
}

void TOptionsDlg::saveLabelTemplate()
{
    // An empty name from AskNewTemplateName saves nothing.
    const QString name = AskNewTemplateName(this, QStringLiteral("Save Labels As Template"));
    if (name.isEmpty())
        return;
    // A duplicate name leaves the template list unchanged, but the list file is rewritten in
    // either case.
    if (!m_labelTemplates->Add(name))
        m_prompts.error(QStringLiteral("Duplicate name - Template Not Saved!"));
    m_labelTemplates->SaveList(m_session.folders.settings + QLatin1Char('/') +
                               store::TLabelTemplateList::ListFileName);
}

void TOptionsDlg::loadLabelTemplate()
{
    TLoadLabelsDlg dialog(*m_labelTemplates, this);
    if (dialog.exec() == QDialog::Accepted && !dialog.fileName().isEmpty()) {
        // The copy lets a failed load put back whatever LoadContent left in m_values.captions.
        const QStringList before = m_values.captions;
        if (!m_labelTemplates->LoadContent(m_labelTemplates->ContentPath(dialog.fileName()))) {
            m_prompts.error(QStringLiteral("Error Loading Template."));
            m_values.captions = before;
        }
        // The list is rebuilt from m_values.captions after success or failure, so it shows the
        // captions in use.
        LabelList->clear();
        LabelList->addItems(m_values.captions);
    }
    // Deleted templates are gone whichever way the chooser closed.
    m_labelTemplates->SaveList(m_session.folders.settings + QLatin1Char('/') +
                               store::TLabelTemplateList::ListFileName);
}

// --- Dates ----------------------------------------------------------------------------------------------

void TOptionsDlg::showDateFormat()
{
    // QList::value gives 0 for a formatIndex outside dateFormats, so the first format,
    // "MM/DD/YYYY", is checked then.
    const int row = DateFieldList->currentRow();
    if (row >= 0 && row < m_dateFields.size())
        check(DateFormat, m_values.dateFormats.value(m_dateFields[row].formatIndex));
}

// --- Colours --------------------------------------------------------------------------------------------

void TOptionsDlg::showElementColor()
{
    const int row = ElementList->currentRow();
    // With no current row the palette mark stays as it was.
    if (row >= 0 && row < settings::ColorSlotCount)
        Palette->setChosenIndex(m_values.colors[static_cast<std::size_t>(row)]);
}

void TOptionsDlg::chooseColor(int paletteIndex)
{
    const int row = ElementList->currentRow();
    // Clicks without a current element or with an index outside 0..PaletteSize-1 are dropped; row
    // 2 and palette cell 5 set colors[2] to 5.
    if (row < 0 || row >= settings::ColorSlotCount || paletteIndex < 0 ||
        paletteIndex >= settings::PaletteSize)
        return;
    m_values.colors[static_cast<std::size_t>(row)] = static_cast<quint8>(paletteIndex);
    Palette->setChosenIndex(paletteIndex);
}

void TOptionsDlg::saveColorTemplate()
{
    const QString name = AskNewTemplateName(this, QStringLiteral("Save Colors As Template"));
    if (name.isEmpty())
        return;
    // The template file is re-read from the settings folder on each save and written back only
    // when the name is new; a duplicate leaves the file untouched.
    TColorList templates;
    templates.Load(m_session.folders.settings);
    if (!templates.Add({name, m_values.colors})) {
        m_prompts.error(QStringLiteral("Duplicate name - template not saved!"));
        return;
    }
    templates.Save(m_session.folders.settings);
}

void TOptionsDlg::loadColorTemplate()
{
    // The chooser edits this local copy; deletions reach the file only after OK, because a
    // rejected dialog returns before Save.
    TColorList templates;
    templates.Load(m_session.folders.settings);
    TLoadColorsDlg dialog(templates, m_prompts, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // chosen() is -1 when OK was pressed with nothing selected; the colours then stay as they
    // were, but deletions are still saved.
    if (dialog.chosen() >= 0)
        m_values.colors = templates.Items(dialog.chosen()).Colors;
    templates.Save(m_session.folders.settings);
    // If row 0 is already current no currentRowChanged fires, so showElementColor is called
    // directly to show the loaded colours.
    ElementList->setCurrentRow(0);
    showElementColor();
}

// --- Fonts ----------------------------------------------------------------------------------------------

void TOptionsDlg::showFont()
{
    // With no component checked, checkedId() is -1 and slot 0, the one the first radio button
    // stands for, is used.
    const int role = std::max(0, FontComponent->checkedId());
    const settings::FontSpec& font = m_values.database.fonts[static_cast<std::size_t>(role)];
    FontName->setText(font.name);
    FontStyle->setText(options::FontStyleText(font));
    FontSize->setText(QString::number(font.pointSize));
}

void TOptionsDlg::changeFont()
{
    const int role = std::max(0, FontComponent->checkedId());
    settings::FontSpec& spec = m_values.database.fonts[static_cast<std::size_t>(role)];
    // The dialog opens on the family the font really shows in: it cannot select one the system lacks.
    QFont shown = fontOf(spec);
    shown.setFamily(QFontInfo(shown).family());
    // nullopt means cancelled and leaves the spec unchanged.
    const std::optional<QFont> chosen = m_fontChooser(shown);
    if (!chosen)
        return;
    spec.name = chosen->family();
    // QFont::pointSize() is -1 when the chosen font's size is given in pixels; the old size is
    // kept then.
    spec.pointSize = chosen->pointSize() > 0 ? chosen->pointSize() : spec.pointSize;
    spec.bold = chosen->bold();
    spec.italic = chosen->italic();
    spec.underline = chosen->underline();
    spec.strikeOut = chosen->strikeOut();
    showFont();
}

// --- Users ----------------------------------------------------------------------------------------------

void TOptionsDlg::usersCountChanged()
{
    // Id 1 is "Multi-User System". With 1 user the accounts button and public access box are
    // disabled and public access is forced to id 1, "Read and Write", which collectChoices then
    // stores.
    const bool multiUser = UsersCount->checkedId() == 1;
    UserAccountsBtn->setEnabled(multiUser);
    PublicAccessBox->setEnabled(multiUser);
    if (!multiUser)
        check(PublicAccess, 1);
}

void TOptionsDlg::openUserAccounts()
{
    TUserLstDlg accounts(m_session.folders.dataRoot, m_session.folders.program, m_prompts, this);
    // The accounts window runs modally and its result is not used here.
    accounts.exec();
}

// --- Close ----------------------------------------------------------------------------------------------

void TOptionsDlg::collectChoices()
{
    // Only radio groups and check boxes are read here; labels, date formats, colours and fonts
    // were written to m_values as they were edited.
    settings::DatabaseSettings& database = m_values.database;
    database.menusAndSpeedBars = MenusAndSpeedBars->checkedId();
    database.letterTabs = LetterTabs->checkedId();
    database.letterTabsLocation = LetterTabsLocation->checkedId();
    database.hintMessages = HintMessages->checkedId();
    database.speedBarLocation = SpeedBarLocation->checkedId();
    database.recordDeleteMode = RecordDeleteMode->checkedId();
    database.initialDataFile = InitialDataFile->checkedId();
    database.displayTipsOnStartup = DisplayTips->isChecked();
    database.autoFill = AutoFill->isChecked();
    // The box is worded as the opposite of showReminders, so its state is inverted.
    database.showReminders = !NoReminders->isChecked();
    database.displayTrayIcon = TrayIcon->isChecked();
    settings::ProgramSettings& program = m_values.program;
    program.passwordMode = Password->checkedId();
    program.publicAccess = PublicAccess->checkedId();
    program.usersCount = UsersCount->checkedId();
}

void TOptionsDlg::closeOptions()
{
    // Choices are gathered first, so the password question below sees the users count and password
    // mode now on screen.
    collectChoices();
    // " /data/x/ " becomes "/data/x"; an empty box or the current folder skips the whole data-root
    // step.
    const QString typedRoot = QDir::cleanPath(DataRoot->text().trimmed());
    if (!typedRoot.isEmpty() && !settings::SameFolder(typedRoot, m_session.folders.dataRoot)) {
        // The next start would find no data root at all.
        if (!QDir(typedRoot).exists()) {
            m_prompts.error(QStringLiteral("The folder ") + typedRoot + QStringLiteral(" does not exist."));
            // The dialog stays open: a supervisor is taken to the Security page where DataRoot is,
            // others stay on their page.
            showPage(m_session.supervisor ? SecurityPage : m_shownPage);
            DataRoot->setFocus();
            return;
        }
        // On No the typed folder is dropped and m_values keeps the old root.
        if (m_prompts.askYesNo(QStringLiteral("You may have to move all your data files to a new directory.\n"
                                              "Are you sure you want to change your Data Directory?"))) {
            // A new root resets the initial file choice to 0, "Load Default File", and is stored
            // as an absolute path.
            m_values.database.initialDataFile = 0;
            m_values.program.dataRoot = QDir(typedRoot).absolutePath();
            m_prompts.information(
                QStringLiteral("Data Root Directory changed.\n"
                               "You have to restart the program for the change to take effect."));
        }
    }
    // Asked only when switching from 1-user to multi-user with "Password Not Required" (id 1)
    // chosen: usersCount 0 on entry, 1 now, passwordMode 1. Yes sets passwordMode to 0, "Password
    // Required".
    if (!m_wasMultiUser && m_values.program.usersCount == 1 && m_values.program.passwordMode == 1 &&
        m_prompts.askYesNo(QStringLiteral("Do you want to protect user accounts by Passwords?")))
        m_values.program.passwordMode = 0;

    // A failed caption or date-format save is reported, but the dialog still accepts.
    const options::StoreOutcome outcome = options::StoreOptions(m_session, m_values);
    if (!outcome.captionsSaved || !outcome.dateFormatsSaved)
        m_prompts.error(QString::fromLatin1(settings::SaveOptionsFailedMessage));
    accept();
}
