// The record list of the left pane: the record buttons with the header's columns, paging, the letter tabs
// with their counts, and the sort order they all follow.
#include "ColorSlotNumbers.h"
#include "controls/BusyCursor.h"
#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "editors/TDateEdit.h"
#include "controls/PaletteColors.h"
#include "mainwindow/controls/TFormatedButton.h"
#include "mainwindow/controls/TKestoHeader.h"
#include "mainwindow/controls/TSortButton.h"
#include "mainwindow/dialogs/TSortDlg.h"
#include "store/ColumnValues.h"
#include "store/DatabaseFolder.h"
#include "store/TIndex.h"
#include "TForm1.h"

#include <cmath>
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QMenu>
#include <QStyle>

namespace {

// This is the vertical space between neighbouring record buttons; layoutRecordButtons counts it
// into each button's slot.
constexpr int buttonGap = 2;
// This is the space between the header's bottom and the first record button.
constexpr int buttonsBelowHeader = 8;
// Letter tabs never get shorter than this; when 26 of them do not fit, the column scrolls.
constexpr int minimumLetterTabHeight = 14;
constexpr int recordMenuHelpContext = 30;

// A maps to 0 and Z to 25, the index into m_letterButtons and m_letterCounts. Callers check
// isLetter first.
int letterIndex(char letter)
{
    return letter - 'A';
}

bool isLetter(char letter)
{
    return letter >= 'A' && letter <= 'Z';
}

QString numberText(double value, bool withDecimals)
{
    // A fixed US-English locale groups thousands with commas whatever the system locale is:
    // 1234.56 becomes 1,234.56 with decimals and 1,235 without.
    static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    return grouped.toString(value, 'f', withDecimals ? 2 : 0);
}

} // namespace

// --- Sort order ---------------------------------------------------------------------------------------

void TForm1::applySortOfOpenedTable(bool firstOpening)
{
    // A replaced record table starts from the default sort settings; otherwise the stored settings
    // are read back.
    if (m_database->recordTableReplaced())
        m_index->ResetSortSettings();
    else
        m_index->LoadSortSettings();
    // Opening starts with no filter, so every record is in scope.
    m_index->setFilterScope(store::FilterScope::AllRecords);
    m_index->ApplySortOrder(*m_database, firstOpening);
}

void TForm1::afterSort()
{
    // The counts come first, since ResetLetterState colours the tabs from them.
    CountLetters();
    ResetLetterState();
    // The view returns to the first page of A, and the browse table's range is set to match.
    m_letter = 'A';
    m_pageOffset = 0;
    // ResetLetterState has coloured the tabs when they are in use.
    m_index->SetLetterRange(m_database->browseTable(), m_letter);
    m_sortBar->ShowSortSettings(m_index->sortSettings());
}

void TForm1::runSortDialog()
{
    if (!SaveBeforeCommand())
        return;
    // The dialog starts from the sort settings in force; only an accepted dialog changes anything.
    TSortDlg dialog(fieldList(), m_index->sortSettings(), this);
    if (dialog.exec() == QDialog::Accepted)
        applySortChoice(dialog.sortSettings());
}

void TForm1::ApplySortChange(const settings::SortSettings& chosen)
{
    if (SaveBeforeCommand())
        applySortChoice(chosen);
}

void TForm1::applySortChoice(const settings::SortSettings& chosen)
{
    // The settings in force are backed up before the new ones are set, so the index has them to
    // return to.
    m_index->BackupSortSettings();
    m_index->setSortSettings(chosen);
    BusyCursor busy;
    const store::TIndex::SortChange change = m_index->ApplySortChange(*m_database);
    // An unchanged order only puts the view back on A, through SelectLetter, which also refreshes
    // the list.
    if (change == store::TIndex::SortChange::Unchanged) {
        SelectLetter('A');
        return;
    }
    // A sort change turns the filter off; one that failed leaves the scope of the order back in force.
    m_sortBar->setFilterState(static_cast<int>(m_index->filterScope()));
    m_sortBar->ShowSortSettings(m_index->sortSettings());
    // The letters, page and view are reset as they are after any new order.
    ResetLetterState();
    m_letter = 'A';
    m_pageOffset = 0;
    ReloadView();
}

void TForm1::setLetterTabsOption(int option)
{
    if (!SaveBeforeCommand())
        return;
    m_session.database.letterTabs = option;
    BusyCursor busy;
    // Re-applying the order in force recounts the letters and puts the range on "A" (or takes it away).
    m_index->ApplySortOrder(*m_database);
    ReloadView();
}

bool TForm1::LetterTabsActive() const
{
    // This returns false before an index exists.
    return m_index && m_index->LetterTabsActive(m_database->browseTable());
}

// --- Letter tabs ---------------------------------------------------------------------------------------

void TForm1::buildLetterTabs()
{
    // There is one tab per letter from A to Z, in order, so a tab's position equals both its tag
    // and the letterIndex of its caption.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        auto* tab = new TColorButton(m_letterTabs);
        tab->setObjectName(QStringLiteral("Letter") + QLatin1Char(letter));
        tab->setCaption(QString(QLatin1Char(letter)));
        tab->setToolTip(QStringLiteral("Jump to Page beginning with ") + QLatin1Char(letter));
        tab->setStayDown(true);
        tab->setFocusPolicy(Qt::NoFocus);
        tab->setTag(letterIndex(letter));
        connect(tab, &TColorButton::clicked, this,
                [this, tab] { SelectLetter(tab->Caption().toUpper().at(0).toLatin1()); });
        m_letterButtons.append(tab);
    }
    // Scrolling up moves the tabs down by one step, bringing earlier letters into view; scrolling
    // down does the reverse.
    connect(m_scrollUp, &QAbstractButton::clicked, this, [this] { scrollLetterTabs(1); });
    connect(m_scrollDown, &QAbstractButton::clicked, this, [this] { scrollLetterTabs(-1); });
}

void TForm1::layoutLetterTabs()
{
    const int height = std::max(minimumLetterTabHeight, m_letterTabs->height() / 26);
    // Neighbouring tabs overlap by one pixel, so 26 tabs take 25 steps plus one full height.
    const int step = height - 1;
    const int total = step * 25 + height;
    // Scrolled no further than the column needs.
    m_letterScroll = std::clamp(m_letterScroll, std::min(0, m_letterTabs->height() - total), 0);
    for (int i = 0; i < m_letterButtons.size(); ++i)
        m_letterButtons[i]->setGeometry(0, m_letterScroll + i * step, m_letterTabs->width(), height);
    // Up is enabled while tabs are hidden above the area, and down while the last tab reaches past
    // its bottom.
    m_scrollUp->setEnabled(m_letterScroll < 0);
    m_scrollDown->setEnabled(m_letterScroll + total > m_letterTabs->height());
}

void TForm1::scrollLetterTabs(int direction)
{
    const int height = std::max(minimumLetterTabHeight, m_letterTabs->height() / 26);
    // Each click scrolls by one tab step; layoutLetterTabs then clamps the offset.
    m_letterScroll += direction * (height - 1);
    layoutLetterTabs();
}

void TForm1::colorLetterTab(char letter)
{
    // Non-letters, such as the 0 that stands for no letter, are ignored.
    if (!isLetter(letter))
        return;
    TColorButton* tab = m_letterButtons[letterIndex(letter)];
    const settings::ColorSlots& scheme = m_session.colors;
    // Letters without records use the empty-letter colour slots, while the selected colours are
    // the same for every tab.
    const bool hasRecords = m_letterCounts[letterIndex(letter)] > 0;
    tab->setTextColor(controls::SlotColor(scheme, hasRecords ? slot::letterText : slot::emptyLetterText));
    tab->setBgndColor(
        controls::SlotColor(scheme, hasRecords ? slot::letterBackground : slot::emptyLetterBackground));
    tab->setSelTextColor(controls::SlotColor(scheme, slot::selectedLetterText));
    tab->setSelBgndColor(controls::SlotColor(scheme, slot::selectedLetterBackground));
}

void TForm1::selectLetterTab(char letter)
{
    if (isLetter(letter))
        m_letterButtons[letterIndex(letter)]->setSelected(true);
}

void TForm1::colorLetterTabs()
{
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        colorLetterTab(letter);
}

void TForm1::CountLetters()
{
    BusyCursor busy;
    dbase::Table& browse = m_database->browseTable();
    // Each letter's count is the record count of the browse table with that letter's range set.
    // The loop runs from Z down, so the last range it sets is that of A.
    for (char letter = 'Z'; letter >= 'A'; --letter) {
        int count = 0;
        try {
            // When the range cannot be set, the count stays 0.
            if (m_index->SetLetterRange(browse, letter))
                count = static_cast<int>(browse.recordCount());
        } catch (const dbase::DatabaseError&) {
            // A range that cannot be set counts nothing.
        }
        m_letterCounts[letterIndex(letter)] = count;
    }
}

void TForm1::ResetLetterState()
{
    // Tabs are enabled only while letter tabs are active. When they are not, no tab stays selected
    // and the colours are left as they are.
    const bool active = LetterTabsActive();
    for (TColorButton* tab : m_letterButtons)
        tab->setEnabled(active);
    if (!active) {
        for (TColorButton* tab : m_letterButtons)
            tab->setSelected(false);
        return;
    }
    // Active tabs return to A on the first page.
    m_pageOffset = 0;
    m_letter = 'A';
    m_letterButtons.first()->setSelected(true);
    colorLetterTabs();
}

void TForm1::SelectLetter(char letter)
{
    if (!isLetter(letter))
        return;
    m_letter = letter;
    m_pageOffset = 0;
    bool ranged = false;
    try {
        ranged = m_index->SetLetterRange(m_database->browseTable(), letter);
    } catch (const dbase::DatabaseError&) {
    }
    // A letter whose range cannot be set disables all the tabs instead of selecting one.
    if (ranged)
        selectLetterTab(letter);
    else
        for (TColorButton* tab : m_letterButtons)
            tab->setEnabled(false);
    RefreshRecordList();
}

void TForm1::moveLetterCount(char from, char to)
{
    // This moves one record's count from one letter to another, and 0 on either side means no
    // letter. Example: deleting the only record under Q takes its count from 1 to 0 and recolours
    // the tab as empty.
    if (isLetter(from))
        --m_letterCounts[letterIndex(from)];
    if (isLetter(to))
        ++m_letterCounts[letterIndex(to)];
    colorLetterTab(from);
    colorLetterTab(to);
}

int TForm1::letterCount(char letter) const
{
    return isLetter(letter) ? m_letterCounts[letterIndex(letter)] : 0;
}

char TForm1::nonEmptyLetterAfter(char letter) const
{
    // Returns 0 when no later letter has records, which callers read as false. Example: with
    // records under C and F only, the letter after C is F, and after F it is 0.
    for (char next = static_cast<char>(letter + 1); next <= 'Z'; ++next)
        if (letterCount(next) > 0)
            return next;
    return 0;
}

char TForm1::nonEmptyLetterBefore(char letter) const
{
    for (char previous = static_cast<char>(letter - 1); previous >= 'A'; --previous)
        if (letterCount(previous) > 0)
            return previous;
    return 0;
}

// --- Record buttons ------------------------------------------------------------------------------------

int TForm1::recordButtonHeight() const
{
    const QFont font = fontOf(settings::DatabaseSettings::RecordButtonFont);
    const int border = std::max(1, style()->pixelMetric(QStyle::PM_DefaultFrameWidth) / 2);
    const int fontHeight = QFontMetrics(font).height();
    const int systemHeight = QFontMetrics(QApplication::font()).height();
    // The height is four borders, plus the button font's height, plus a quarter of the smaller of
    // that height and the system font's height. Example: a 2-pixel frame metric gives a border of
    // 1, and font heights of 16 and 15 give 4 + 16 + 3 = 23.
    return 4 * border + fontHeight + std::min(fontHeight, systemHeight) / 4;
}

int TForm1::firstRecordButtonTop() const
{
    return m_header->y() + m_header->height() + buttonsBelowHeader;
}

TFormatedButton* TForm1::makeRecordButton(int index)
{
    auto* button = new TFormatedButton(m_leftPane);
    button->setObjectName(QStringLiteral("RecordListButton%1").arg(index));
    button->setToolTip(QStringLiteral("Left Click - Details; Right Click - Menu"));
    button->setStayDown(true);
    button->SetGap(0);
    button->setTag(index);
    button->setFont(fontOf(settings::DatabaseSettings::RecordButtonFont));
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    const settings::ColorSlots& scheme = m_session.colors;
    button->setTextColor(controls::SlotColor(scheme, slot::buttonText));
    button->setBgndColor(controls::SlotColor(scheme, slot::buttonBackground));
    button->setSelTextColor(controls::SlotColor(scheme, slot::selectedButtonText));
    button->setSelBgndColor(controls::SlotColor(scheme, slot::selectedButtonBackground));
    // The record shown is the page offset at click time plus the button's slot, so one button
    // serves every page.
    connect(button, &TColorButton::clicked, this, [this, index] { showListRecord(m_pageOffset + index); });
    connect(button, &QWidget::customContextMenuRequested, this,
            [this, button, index](const QPoint& at) { showRecordMenu(index, button->mapToGlobal(at)); });
    // A child created on a pane that is already visible stays hidden until it is shown explicitly.
    button->show();
    return button;
}

void TForm1::rebuildRecordButtons()
{
    // Colours and font are set only in makeRecordButton, so all the buttons are deleted and made
    // anew for a new scheme or font to take effect.
    qDeleteAll(m_listButtons);
    m_listButtons.clear();
    layoutRecordButtons();
    RefreshRecordList();
}

void TForm1::layoutRecordButtons()
{
    // Existing buttons keep their height; only an empty list measures the font again.
    const int height = m_listButtons.isEmpty() ? recordButtonHeight() : m_listButtons.first()->height();
    const int top = firstRecordButtonTop();
    const int available = m_leftPane->height() - top - m_navigationBar->height();
    // Example: a 400-pixel pane with the first button at 60 and a 28-pixel navigation bar leaves
    // 312 pixels, and 23-pixel buttons with a gap of 2 give 12 buttons. The page always holds at
    // least one button.
    m_pageSize = std::max(1, available / (height + buttonGap));
    // Surplus buttons are removed from the end, and new ones are appended with the next index, so
    // a button's index stays its slot on the page.
    while (m_listButtons.size() > m_pageSize)
        delete m_listButtons.takeLast();
    while (m_listButtons.size() < m_pageSize)
        m_listButtons.append(makeRecordButton(static_cast<int>(m_listButtons.size())));
    // The buttons stand exactly below the header, so that their columns take its sections' borders.
    const QRect columns = m_header->geometry();
    for (int k = 0; k < m_listButtons.size(); ++k) {
        m_listButtons[k]->setGeometry(columns.x(), top + k * (height + buttonGap), columns.width(), height);
        setListColumns(m_listButtons[k]);
    }
}

void TForm1::setListColumns(TFormatedButton* button)
{
    const QList<TKestoHeader::Section>& sections = m_header->sections();
    bool same = button->columnCount() == sections.size();
    for (int i = 0; same && i < button->columnCount(); ++i)
        same = button->column(i).percent == sections[i].percent;
    // The columns are rebuilt only when their count or percentages differ from the header's
    // sections; the widths are set every time.
    if (!same) {
        button->RemoveAllColumns();
        for (const TKestoHeader::Section& section : sections)
            button->AddColumn(section.percent, QString());
    }
    QList<int> widths;
    for (const TKestoHeader::Section& section : sections)
        widths.append(section.width);
    button->SetColumnWidths(widths);
}

void TForm1::headerChanged()
{
    for (TFormatedButton* button : m_listButtons)
        setListColumns(button);
    // A layout of the window refreshes the list when it is done.
    if (!m_layoutSuspended)
        RefreshRecordList();
}

QString TForm1::listColumnText(const dbase::Table& table, int column, bool& rightAlign)
{
    rightAlign = false;
    const dbase::FieldDescriptor& field = table.fieldDescriptor(static_cast<std::size_t>(column));
    // Memo and binary fields show nothing in the list.
    if (field.isMemo() || field.isBinary())
        return {};
    if (field.isDate())
        return columnValueText(table, column);
    if (field.isNumeric()) {
        rightAlign = true;
        if (table.isNull(static_cast<std::size_t>(column)))
            return {};
        // A field with any decimals shows exactly two decimal places; a field with none is rounded
        // to a whole number.
        return numberText(table.asNumber(static_cast<std::size_t>(column)), field.decimals > 0);
    }
    return store::columnText(table, column);
}

void TForm1::FillRecordButtons()
{
    dbase::Table& browse = m_database->browseTable();
    // No button is selected until a row matching the shown record is found; a closed table leaves
    // it that way.
    m_selectedButton = -1;
    if (!browse.isOpen())
        return;
    browse.first();
    // The table is placed on the first row of the current page.
    browse.moveBy(m_pageOffset);
    const int fields = static_cast<int>(browse.fieldCount());
    // Buttons past the last row are left as RefreshRecordList cleared them.
    for (int k = 0; k < m_listButtons.size() && !browse.eof(); ++k) {
        TFormatedButton* button = m_listButtons[k];
        for (int i = 0; i < m_header->sectionCount() && i < button->columnCount(); ++i) {
            const int fieldIndex = m_header->section(i).fieldIndex;
            // Header sections hold form field indexes, and the table's columns start
            // FirstFieldOffset further on. Sections without a field, or beyond the table, leave
            // their column blank.
            const int column = fieldIndex + store::FirstFieldOffset;
            if (fieldIndex < 0 || column >= fields)
                continue;
            bool rightAlign = false;
            QString text = listColumnText(browse, column, rightAlign);
            if (i > 0)
                text.prepend(QLatin1Char(' '));
            button->SetColumnText(i, text);
            button->SetColumnRightAlign(i, rightAlign);
        }
        // Column 0 holds the record number. A row matching the shown record marks its button as
        // selected, except while a new record is being entered.
        if (!m_newRecord && std::round(browse.asNumber(0)) == m_recordNumber)
            m_selectedButton = k;
        browse.next();
    }
}

void TForm1::RefreshRecordList()
{
    // This does nothing until the window is ready and visible.
    if (!m_ready || !isVisible())
        return;
    // Every button is cleared first, so buttons past the last row end up blank.
    for (TFormatedButton* button : m_listButtons) {
        button->ClearColumnTexts();
        button->setSelected(false);
    }
    FillRecordButtons();
    refreshPagingStates();
    // The browse table now holds the current letter's range, so its count corrects that letter's
    // stored count and colour.
    if (LetterTabsActive()) {
        const auto count = static_cast<int>(m_database->browseTable().recordCount());
        if (count != m_letterCounts[letterIndex(m_letter)]) {
            m_letterCounts[letterIndex(m_letter)] = count;
            colorLetterTab(m_letter);
        }
    }
    QWidget* focused = QApplication::focusWidget();
    // The selected button takes the focus unless a form field has it.
    if (m_selectedButton >= 0) {
        m_listButtons[m_selectedButton]->setSelected(true);
        if (!focused || !fieldOf(focused))
            m_listButtons[m_selectedButton]->setFocus();
    } else if (auto* button = qobject_cast<TFormatedButton*>(focused);
               button && m_listButtons.contains(button)) {
        // A focused record button looks selected; none may while the form shows a record not listed.
        button->clearFocus();
    }
}

void TForm1::showListRecord(int index)
{
    // index counts rows from the start of the range, not of the page, while m_position is 1-based.
    GoToRecord(index);
    // Saving may have moved the record a place up or down; the page follows it.
    const int shown = m_position - 1;
    if (m_newRecord || shown < 0 || (shown >= m_pageOffset && shown < m_pageOffset + m_pageSize))
        return;
    // The page offset is rounded down to a multiple of the page size: with 12 buttons, row 25
    // gives an offset of 24.
    m_pageOffset = shown - shown % m_pageSize;
    RefreshRecordList();
}

void TForm1::refreshPagingStates()
{
    const auto count = static_cast<int>(m_database->browseTable().recordCount());
    const bool letters = LetterTabsActive();
    setCommandEnabled(Command::First, m_pageOffset > 0);
    setCommandEnabled(Command::Last, m_pageOffset + m_pageSize < count);
    // PageUp and PageDown also stay enabled at the ends of a letter while another letter lies that
    // way, because PriorPage and NextPage then change the letter.
    setCommandEnabled(Command::PageUp, m_pageOffset > 0 || (letters && m_letter != 'A'));
    setCommandEnabled(Command::PageDown, count > m_pageOffset + m_pageSize || (letters && m_letter != 'Z'));
    refreshMoveStates();
}

void TForm1::refreshMoveStates()
{
    const bool letters = LetterTabsActive();
    const auto count = static_cast<int>(m_database->browseTable().recordCount());
    const bool shown = !m_newRecord && m_position > 0;
    // The shown record's letter counts when it is known; otherwise the selected tab's letter does.
    const char letter = m_recordLetter ? m_recordLetter : m_letter;
    const int last = letters && m_recordLetter ? letterCount(m_recordLetter) : count;
    // Previous is off only at the first row of the first non-empty letter, and Next only at the
    // last row of the last one; a read-only empty table turns both off. Example: the 3rd of 3
    // records under M, with no records under N to Z, disables Next.
    const bool atFirst = shown && m_position == 1 && (!letters || !nonEmptyLetterBefore(letter));
    const bool atLast = shown && m_position >= last && (!letters || !nonEmptyLetterAfter(letter));
    const bool emptyReadOnly = m_session.isReadOnlyMode() && count == 0;
    setCommandEnabled(Command::Previous, !emptyReadOnly && !atFirst);
    setCommandEnabled(Command::Next, !emptyReadOnly && !atLast);
}

// --- Paging --------------------------------------------------------------------------------------------

void TForm1::FirstPage()
{
    // On the first page already, nothing is refreshed.
    if (m_pageOffset == 0)
        return;
    m_pageOffset = 0;
    RefreshRecordList();
}

int TForm1::lastPageOffset()
{
    const auto count = static_cast<int>(m_database->browseTable().recordCount());
    // Example with a page of 12: 25 rows give an offset of 24. 24 rows also give 24, which equals
    // the count and so drops back to 12. No rows give 0.
    const int offset = m_pageSize * (count / m_pageSize);
    return offset == count && offset > 0 ? offset - m_pageSize : offset;
}

void TForm1::LastPage()
{
    const int offset = lastPageOffset();
    if (offset == m_pageOffset)
        return;
    m_pageOffset = offset;
    RefreshRecordList();
}

void TForm1::NextPage()
{
    const auto count = static_cast<int>(m_database->browseTable().recordCount());
    if (count > m_pageOffset + m_pageSize) {
        m_pageOffset += m_pageSize;
        RefreshRecordList();
    } else if (LetterTabsActive() && m_letter < 'Z') {
        SelectLetter(static_cast<char>(m_letter + 1));
    }
}

void TForm1::PriorPage()
{
    if (m_pageOffset > 0) {
        m_pageOffset = std::max(0, m_pageOffset - m_pageSize);
        RefreshRecordList();
    } else if (LetterTabsActive() && m_letter > 'A') {
        // The letter is changed here rather than through SelectLetter, which would reset the
        // offset to 0, so the previous letter opens at its last page.
        m_letter = static_cast<char>(m_letter - 1);
        selectLetterTab(m_letter);
        m_index->SetLetterRange(m_database->browseTable(), m_letter);
        m_pageOffset = lastPageOffset();
        RefreshRecordList();
    }
}

// --- Record pop-up ------------------------------------------------------------------------------------

void TForm1::showRecordMenu(int buttonIndex, const QPoint& globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("RecordMenu"));
    dbase::Table& browse = m_database->browseTable();
    // index counts from the start of the range; buttons past the last row have no record.
    const int index = m_pageOffset + buttonIndex;
    const bool onRow = browse.isOpen() && index < browse.recordCount();
    QMenu* quickView = menu.addMenu(QStringLiteral("&Quick View"));
    if (onRow) {
        // This leaves the browse table on that row for Quick View.
        browse.first();
        browse.moveBy(index);
        FillValueList(quickView, browse);
    }
    quickView->menuAction()->setEnabled(onRow);
    // The copy buffer can be viewed only when it holds a record and the database is not read-only.
    if (!m_session.isReadOnlyMode() && m_session.copyBufferHoldsRecord) {
        QMenu* buffer = menu.addMenu(QStringLiteral("&View Copy Buffer"));
        m_database->copyBuffer().first();
        FillValueList(buffer, m_database->copyBuffer());
    }
    menu.addSeparator();
    const bool editable = !m_session.isReadOnlyMode();
    menu.addAction(QStringLiteral("&Delete"), this, [this, index] { deleteListRow(index); })
        ->setEnabled(editable);
    menu.addAction(QStringLiteral("&Copy"), this, [this, index] { copyListRow(index); })
        ->setEnabled(editable);
    menu.addAction(QStringLiteral("&Paste"), this, [this, index] { pasteIntoListRow(index); })
        ->setEnabled(editable && m_session.copyBufferHoldsRecord);
    // Print takes the command's caption and stays enabled in read-only mode.
    menu.addAction(command(Command::PrintRecord)->text(), this, [this, index] { printListRow(index); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("C&olor..."), this, [this] {
        // The buttons are made anew only when the colour dialog returns true.
        if (ShowColorDialog(slot::buttonText, QStringLiteral("Record Buttons"),
                            {QStringLiteral("Text Color"), QStringLiteral("Bgnd Color"),
                             QStringLiteral("Selected Button Text Color"),
                             QStringLiteral("Selected Button Bgnd Color")}))
            rebuildRecordButtons();
    });
    menu.addAction(QStringLiteral("&Font..."), this,
                   [this] { ChooseFont(settings::DatabaseSettings::RecordButtonFont); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Help"), this, [] { help::showContext(recordMenuHelpContext); });
    menu.exec(globalPos);
    // Afterwards the focus goes back to the selected record button.
    focusSelectedRecordButton();
}

// --- Commands on a row of the list ---------------------------------------------------------------------

bool TForm1::isShownRow(int index) const
{
    // index is 0-based and m_position is 1-based, with a value above 0 marking a shown record.
    return !m_newRecord && m_position > 0 && index == m_position - 1;
}

// Every column from the first form field on, from one row into another.
void TForm1::copyColumns(const dbase::Table& source, dbase::Table& target)
{
    // Columns before FirstFieldOffset keep the target's own values.
    for (int column = store::FirstFieldOffset; column < static_cast<int>(source.fieldCount()); ++column)
        target.assignField(static_cast<std::size_t>(column), source, static_cast<std::size_t>(column));
}

void TForm1::deleteListRow(int index)
{
    dbase::Table& browse = m_database->browseTable();
    // A button with no row behind it has nothing to delete.
    if (index >= browse.recordCount()) {
        messages::information(this, QStringLiteral("Empty Record cannot be Deleted."));
        return;
    }
    // The shown record is deleted through the form's own command.
    if (isShownRow(index)) {
        DeleteCurrentRecord();
        return;
    }
    // A recordDeleteMode of 0 asks for confirmation first.
    if (m_session.database.recordDeleteMode == 0 && !confirmRecordDeletion()) {
        messages::information(this, QStringLiteral("Record not Deleted."));
        return;
    }
    browse.first();
    browse.moveBy(index);
    // The letter is read before the row goes, because it is needed to lower that letter's count.
    const char letter = LetterTabsActive() ? m_index->FirstLetterOfRecord(browse) : 0;
    try {
        browse.edit();
        browse.deleteRecord();
    } catch (const dbase::DatabaseError&) {
        // A failed delete cancels the edit and leaves the counts and the list as they were.
        browse.cancel();
        messages::error(this, QStringLiteral("Record in use - not Deleted!"));
        return;
    }
    moveLetterCount(letter, 0);
    // The shown record moves up when a row before it in the same range went.
    if (!m_newRecord && index < m_position - 1 && (!m_recordLetter || m_recordLetter == m_letter))
        --m_position;
    // Example: with the 5th row shown, deleting the row at index 2 makes it the 4th, and the
    // labels show that.
    showPositionLabels();
    RefreshRecordList();
}

void TForm1::copyListRow(int index)
{
    dbase::Table& browse = m_database->browseTable();
    if (index >= browse.recordCount()) {
        messages::warning(this, QStringLiteral("Empty Record - Not Copied!"));
        return;
    }
    browse.first();
    browse.moveBy(index);
    // The copy buffer holds one row, which each copy overwrites.
    dbase::Table& buffer = m_database->copyBuffer();
    buffer.first();
    try {
        buffer.edit();
        copyColumns(browse, buffer);
        buffer.post();
    } catch (const dbase::DatabaseError&) {
        buffer.cancel();
        return;
    } catch (const dbase::EngineError&) {
        buffer.cancel();
        reportCorruptMemo();
        return;
    }
    // Only a completed copy marks the buffer as holding a record.
    m_session.copyBufferHoldsRecord = true;
    refreshEnabledStates();
}

void TForm1::pasteIntoListRow(int index)
{
    if (!m_session.copyBufferHoldsRecord)
        return;
    // The shown record is pasted into through the form's own command.
    if (isShownRow(index)) {
        PasteIntoCurrentRecord();
        return;
    }
    dbase::Table& browse = m_database->browseTable();
    dbase::Table& buffer = m_database->copyBuffer();
    buffer.first();
    const bool letters = LetterTabsActive();
    char oldLetter = 0;
    try {
        if (index < browse.recordCount()) {
            browse.first();
            browse.moveBy(index);
            oldLetter = letters ? m_index->FirstLetterOfRecord(browse) : 0;
            browse.edit();
        } else {
            // A button with no row behind it appends a new record.
            browse.append();
        }
        copyColumns(buffer, browse);
        // The new letter is read from the pasted values before posting. moveLetterCount then moves
        // the count, with 0 as the old letter of an appended record.
        const char newLetter = letters ? m_index->FirstLetterOfRecord(browse) : 0;
        browse.post();
        moveLetterCount(oldLetter, newLetter);
    } catch (const dbase::DatabaseError&) {
        browse.cancel();
        messages::error(this, QStringLiteral("Record in use - not Pasted!"));
        return;
    }
    // The pasted row may now sort before the shown record: its position is found again.
    if (!m_newRecord && m_recordNumber >= 0) {
        int position = 0;
        // The browse table is walked from its first row, counting, until the shown record's number
        // is met; if it is not found, m_position keeps its value.
        for (browse.first(); !browse.eof(); browse.next()) {
            ++position;
            if (std::round(browse.asNumber(0)) == m_recordNumber) {
                m_position = position;
                break;
            }
        }
        showPositionLabels();
    }
    RefreshRecordList();
}
