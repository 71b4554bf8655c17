// The record form's fields: finding them among the page controls, their captions and date formats, and
// moving values between them and the table's columns.
#include "controls/MessageBoxes.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "editors/FieldInputGuard.h"
#include "editors/TCurrencyEdit.h"
#include "editors/TDateEdit.h"
#include "editors/TLookup.h"
#include "editors/TMultiMediaEdit.h"
#include "editors/TMyBtnEdit.h"
#include "FieldControlText.h"
#include "mainwindow/controls/TEditMenu.h"
#include "mainwindow/controls/TKestoHeader.h"
#include "mainwindow/controls/TSortButton.h"
#include "pictures/AttachmentApplications.h"
#include "pictures/TAttachmentDlg.h"
#include "pictures/TDbMultiImgControl.h"
#include "settings/FieldTexts.h"
#include "settings/FileAccess.h"
#include "store/ColumnValues.h"
#include "store/DatabaseFolder.h"
#include "store/NumberText.h"
#include "store/TIndex.h"
#include "TForm1.h"

#include <cmath>
#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// A typed number is read from at most this many characters.
constexpr int maxStoredText = 254;
constexpr int fieldHelpContext = 36;
constexpr int pictureHelpContext = 132;
// The date value 1.0 of the old date arithmetic: a record template's date that means "today".
const QDate todayMarker(1899, 12, 31);

// A widget without a "tag" property gives 0, which DiscoverFields skips as not part of the record.
int tagOf(const QObject* object)
{
    return object->property("tag").toInt();
}

bool isFieldControl(const QObject* object)
{
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QComboBox*>(object) ||
           qobject_cast<const QPlainTextEdit*>(object) || qobject_cast<const TDbMultiImgControl*>(object);
}

// Pads with nulls up to the index: tag 3 in an empty list gives [null, null, widget].
// DiscoverFields later drops the nulls, so a field's index is the rank of its tag, not tag - 1,
// when tags have gaps.
void placeAt(QList<QWidget*>& list, int index, QWidget* widget)
{
    while (list.size() <= index)
        list.append(nullptr);
    list[index] = widget;
}

// Opens the caption pop-up menu on a click of a caption label.
class CaptionClickFilter : public QObject
{
public:
    CaptionClickFilter(QObject* parent, std::function<void(QLabel*)> onClick)
        : QObject(parent), m_onClick(std::move(onClick))
    {}

protected:
    // Returning true consumes the release on a label, so the label does nothing else with it.
    // Every other event passes on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            if (auto* label = qobject_cast<QLabel*>(watched)) {
                m_onClick(label);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QLabel*)> m_onClick;
};

} // namespace

void TForm1::DiscoverFields()
{
    // 1. The pop-up menus of the fields: one for edits and memos, one for list fields.
    m_fieldMenu = new TEditMenu(this);
    m_fieldMenu->setObjectName(QStringLiteral("FieldMenu"));
    m_listFieldMenu = new TEditMenu(this);
    m_listFieldMenu->setObjectName(QStringLiteral("ListFieldMenu"));
    auto* editList = new QAction(QStringLiteral("&Edit List..."), m_listFieldMenu);
    connect(editList, &QAction::triggered, this, [this] { editLists(m_listFieldMenu->popupComponent()); });
    m_listFieldMenu->insertItem(editList);
    auto* autoFill = new QAction(QStringLiteral("Auto-F&ill"), m_listFieldMenu);
    connect(autoFill, &QAction::triggered, this,
            [this] { m_session.database.autoFill = !m_session.database.autoFill; });
    m_listFieldMenu->insertItem(autoFill);
    m_listFieldMenu->setAutoFillItem(autoFill, [this] { return m_session.database.autoFill; });
    for (TEditMenu* menu : {m_fieldMenu, m_listFieldMenu}) {
        connect(menu, &TEditMenu::fontRequested, this, &TForm1::requestFieldFont);
        connect(menu, &TEditMenu::colorRequested, this, &TForm1::requestFieldColor);
    }

    // 2. to 4. The fields and their captions, page by page.
    auto* captionClicks = new CaptionClickFilter(this, [this](QLabel* label) { showCaptionMenu(label); });
    QList<QWidget*> emptyPages;
    for (int page = 0; page < m_pages->count(); ++page) {
        QWidget* panel = m_pages->widget(page);
        // Only direct children of each page are searched, so a control nested in a frame on a page
        // is not found as a field.
        const QList<QWidget*> controls = panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (controls.isEmpty())
            emptyPages.append(panel);
        for (QWidget* control : controls) {
            const int tag = tagOf(control);
            if (tag <= 0)
                continue;
            if (isFieldControl(control)) {
                placeAt(m_fields, tag - 1, control);
                attachFieldMenu(control);
            } else if (auto* label = qobject_cast<QLabel*>(control)) {
                placeAt(m_captionLabels, tag - 1, label);
                label->setToolTip(QStringLiteral("Click to Display Popup Menu"));
                label->installEventFilter(captionClicks);
            }
        }
    }
    m_fields.removeAll(nullptr);
    m_captionLabels.removeAll(nullptr);
    for (QWidget* page : emptyPages)
        m_pages->removeTab(m_pages->indexOf(page));
    // The tab is removed before the page is deleted, so the tab widget never holds a deleted page.
    qDeleteAll(emptyPages);

    // 5. and 6. Captions and date formats the settings did not supply.
    for (QWidget* label : m_captionLabels)
        m_designedCaptions.append(static_cast<QLabel*>(label)->text());
    // Captions come from the designed labels only when the settings supplied none.
    if (m_session.captions.isEmpty())
        m_session.captions = m_designedCaptions;
    if (m_session.dateFormats.isEmpty()) {
        // One MonthDayYear entry is made per date field, with index -1 for now. The loop below
        // then fills in every entry's index.
        for (int i = 0; i < m_dateFields.size(); ++i)
            m_session.dateFormats.append({settings::MonthDayYear, -1});
    }
    for (int i = 0; i < m_dateFields.size() && i < m_session.dateFormats.size(); ++i)
        m_session.dateFormats[i].fieldIndex = static_cast<int>(m_fields.indexOf(m_dateFields[i]));
}

// The menu, help context and notifications a field control gets by its kind.
void TForm1::attachFieldMenu(QWidget* control)
{
    // Date edits are tested first. They collect in m_dateFields and handle font, colour and format
    // changes through their own signals instead of the shared menu.
    if (auto* date = qobject_cast<TDateEdit*>(control)) {
        m_dateFields.append(date);
        date->setProperty("helpContext", fieldHelpContext);
        connect(date, &TDateEdit::formatChanged, this,
                [this, date](int format) { dateFormatChanged(date, format); });
        connect(date, &TDateEdit::fontRequested, this, [this, date] { requestFieldFont(date); });
        connect(date, &TDateEdit::colorRequested, this, [this, date] { requestFieldColor(date); });
    } else if (auto* attachment = qobject_cast<TMultiMediaEdit*>(control)) {
        connect(attachment, &TMultiMediaEdit::attachmentDialogRequested, this,
                [this, attachment] { runAttachmentDialog(attachment); });
        connect(attachment, &TMultiMediaEdit::fontRequested, this,
                [this, attachment] { requestFieldFont(attachment); });
        connect(attachment, &TMultiMediaEdit::colorRequested, this,
                [this, attachment] { requestFieldColor(attachment); });
    } else if (qobject_cast<TDbMultiImgControl*>(control)) {
        control->setProperty("helpContext", pictureHelpContext);
    } else if (qobject_cast<QComboBox*>(control)) {
        m_listFieldMenu->attachTo(control);
        control->setProperty("helpContext", fieldHelpContext);
    } else {
        const auto* buttonEdit = qobject_cast<TMyBtnEdit*>(control);
        // A button edit that has its own popup menu keeps it. Every other plain field gets the
        // shared field menu.
        if (!buttonEdit || !buttonEdit->popupMenu())
            m_fieldMenu->attachTo(control);
        control->setProperty("helpContext", fieldHelpContext);
    }
}

controls::FieldList TForm1::fieldList() const
{
    controls::FieldList fields;
    for (int i = 0; i < m_fields.size(); ++i) {
        const QWidget* control = m_fields[i];
        controls::FieldKind kind = controls::FieldKind::Text;
        if (qobject_cast<const QPlainTextEdit*>(control))
            kind = controls::FieldKind::Memo;
        else if (qobject_cast<const TDbMultiImgControl*>(control))
            kind = controls::FieldKind::Picture;
        else if (qobject_cast<const TDateEdit*>(control) || qobject_cast<const TCurrencyEdit*>(control))
            kind = controls::FieldKind::Other;
        // value(i) gives an empty string when the captions lists are shorter than m_fields.
        fields.append({m_session.captions.value(i), kind, m_designedCaptions.value(i)});
    }
    return fields;
}

void TForm1::ApplyCaptions()
{
    // Labels and captions are paired by position, up to the shorter list.
    for (int i = 0; i < m_captionLabels.size() && i < m_session.captions.size(); ++i)
        static_cast<QLabel*>(m_captionLabels[i])->setText(m_session.captions[i]);
    // The sort bar and the header show the same captions and offer them in their menus.
    m_sortBar->setFields(fieldList());
    if (m_index)
        m_sortBar->ShowSortSettings(m_index->sortSettings());
    m_header->RefreshCaptions(m_session.captions);
}

void TForm1::captionsChanged()
{
    ApplyCaptions();
    // Both saves are attempted before one error message covers either failure.
    const bool captionsSaved = settings::SaveCaptions(m_session.folders.settings, m_session.captions);
    // The header's layout names its columns by caption: it is written with the captions of "labels.dat".
    const bool headerSaved = saveHeaderLayout();
    if (!captionsSaved || !headerSaved)
        messages::error(this, QString::fromLatin1(settings::SaveOptionsFailedMessage));
}

void TForm1::ApplyDateFormats()
{
    for (int i = 0; i < m_dateFields.size() && i < m_session.dateFormats.size(); ++i)
        static_cast<TDateEdit*>(m_dateFields[i])->setDateFormat(m_session.dateFormats[i].format);
}

void TForm1::dateFormatChanged(QWidget* dateField, int format)
{
    const qsizetype index = m_dateFields.indexOf(dateField);
    if (index < 0 || index >= m_session.dateFormats.size())
        return;
    // The new format is kept in memory even when saving it fails. RefreshRecordList runs before
    // the save, so the list shows dates with the new format.
    m_session.dateFormats[index].format = format;
    RefreshRecordList();
    if (!settings::SaveDateFormats(m_session.folders.settings, m_session.dateFormatNumbers()))
        messages::error(this, QString::fromLatin1(settings::SaveOptionsFailedMessage));
}

void TForm1::showCaptionMenu(QLabel* label)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Text..."), this, [this, label] { renameCaption(label); });
    menu.addAction(QStringLiteral("&Color..."), this, &TForm1::chooseLabelColors);
    menu.addAction(QStringLiteral("&Load From Template..."), this, &TForm1::loadCaptionTemplate);
    menu.addAction(QStringLiteral("&Save As Template..."), this, &TForm1::saveCaptionTemplate);
    menu.exec(label->mapToGlobal(QPoint(10, 10)));
    // exec blocks until the menu closes. Focus then returns to the selected record button.
    focusSelectedRecordButton();
}

void TForm1::renameCaption(QLabel* label)
{
    const qsizetype index = m_captionLabels.indexOf(label);
    if (index < 0 || index >= m_session.captions.size())
        return;
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, QStringLiteral("Change Label Text"), QStringLiteral("Enter New Text:"),
                              QLineEdit::Normal, m_session.captions[index], &ok);
    if (!ok)
        return;
    // Empty means nothing above the space character.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= ' '; })) {
        messages::error(this, QStringLiteral("Empty Labels are not Allowed!"));
        return;
    }
    if (!messages::isStorableText(this, text))
        return;
    if (m_session.captions.contains(text)) {
        messages::error(this, QStringLiteral("Duplicate Labels are not Allowed!"));
        return;
    }
    m_session.captions[index] = text;
    captionsChanged();
}

QString TForm1::fieldText(int fieldNumber) const
{
    // fieldNumber is 1-based. 0 or anything past the last field gives an empty string.
    return fieldNumber >= 1 && fieldNumber <= m_fields.size() ? FieldControlText(m_fields[fieldNumber - 1])
                                                              : QString();
}

void TForm1::reportCorruptMemo()
{
    messages::error(
        this,
        QStringLiteral("Corrupt Memo Field!!! You should delete record: ") + fieldText(2) +
            QStringLiteral("\nYou may have to use Advanced/Maintenance/Repair Data File function."),
        62);
}

bool TForm1::LoadFieldFromColumn(QWidget* control, int column, dbase::Table& table)
{
    const dbase::FieldDescriptor& field = table.fieldDescriptor(static_cast<std::size_t>(column));
    // A memo column is read as a memo whatever the control is. Its lines are joined with newlines.
    // A corrupt memo empties the control, and false is returned only in this case.
    if (field.isMemo()) {
        try {
            SetFieldControlText(control, store::columnMemoLines(table, column).join(QLatin1Char('\n')));
        } catch (const dbase::EngineError&) {
            SetFieldControlText(control, QString());
            reportCorruptMemo();
            return false;
        }
        return true;
    }
    // The date branch applies only when both the control and the column are dates. The marker
    // becomes today's date only while a template is being applied.
    if (auto* date = qobject_cast<TDateEdit*>(control); date && field.isDate()) {
        const QDate value = store::columnDate(table, column);
        date->setDate(m_applyingTemplate && value == todayMarker ? QDate::currentDate() : value);
        return true;
    }
    if (auto* picture = qobject_cast<TDbMultiImgControl*>(control)) {
        try {
            picture->loadFromColumn(table, column);
        } catch (const dbase::EngineError&) {
            picture->clear();
        }
        return true;
    }
    if (auto* money = qobject_cast<TCurrencyEdit*>(control)) {
        money->setValue(table.asNumber(static_cast<std::size_t>(column)));
        return true;
    }
    SetFieldControlText(control, store::columnText(table, column));
    return true;
}

bool TForm1::StoreFieldToColumn(QWidget* control, int column, dbase::Table& table)
{
    const auto index = static_cast<std::size_t>(column);
    const dbase::FieldDescriptor& field = table.fieldDescriptor(index);
    // Where nobody could be asked (the session ends), a text the column cannot hold as it is leaves the
    // stored value alone rather than being cut or turned into question marks.
    const QString text = FieldControlText(control);
    // Text counts as storable only if it has no characters outside code page 1252 and, for a text
    // column, is no longer than the column. Example: 12 characters against a 10-character column
    // are not storable.
    const bool storable =
        settings::CharactersOutsideCp1252(text).isEmpty() && (!field.isText() || text.size() <= field.length);
    if (field.isMemo()) {
        if (!storable)
            return true;
        try {
            store::setColumnMemoLines(table, column,
                                      text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
        } catch (const dbase::EngineError&) {
            reportCorruptMemo();
            return false;
        }
        return true;
    }
    if (field.isNumeric()) {
        // Numbers do not go through the storable check. A currency edit gives its value directly;
        // any other control's text is parsed leniently, from its first maxStoredText characters.
        const double value = qobject_cast<TCurrencyEdit*>(control)
                                 ? static_cast<TCurrencyEdit*>(control)->value()
                                 : store::parseLenientNumber(FieldControlText(control).left(maxStoredText));
        table.setNumber(index, value);
        return true;
    }
    if (auto* date = qobject_cast<TDateEdit*>(control); date && field.isDate()) {
        // Where nobody can be asked, a half-typed date leaves the stored one as it was.
        if (date->isValidDate())
            store::setColumnDate(table, column, date->date());
        return true;
    }
    if (auto* picture = qobject_cast<TDbMultiImgControl*>(control)) {
        picture->storeToColumn(table, column);
        return true;
    }
    if (storable)
        store::setColumnText(table, column, text);
    return true;
}

void TForm1::runAttachmentDialog(TMultiMediaEdit* field)
{
    // A rejected dialog changes nothing.
    TAttachmentDlg dialog(m_session.folders.database, this);
    dialog.setAttachedFile(field->text());
    const int result = dialog.exec();
    if (result == QDialog::Rejected)
        return;
    // A path the table cannot hold is not taken: stored, it would name another file or none.
    const QString path = dialog.attachedFile();
    if (!messages::isStorableText(this, path))
        return;
    const editors::FieldInputGuard* guard = editors::FieldInputGuard::of(field);
    // A guard limit of 0 or less means no length check.
    if (guard && guard->maxLength() > 0 && path.size() > guard->maxLength()) {
        messages::error(this, editors::FieldInputGuard::tooLongMessage(guard->maxLength(), path.size()));
        return;
    }
    // A locked field keeps its own file; the application then runs on that one.
    field->takeAttachedFile(dialog.attachedFile());
    if (result == TAttachmentDlg::RunResult &&
        !pictures::startAttachment(dialog.application(),
                                   field->text().isEmpty() ? dialog.attachedFile() : field->text()))
        messages::error(this, QStringLiteral("Could not start the application!"));
}

void TForm1::showField(QWidget* control)
{
    // The field's page is switched to first, so that setFocus reaches a visible widget.
    m_pages->setCurrentWidget(control->parentWidget());
    control->setFocus(Qt::OtherFocusReason);
}

bool TForm1::datesAreValid()
{
    // The first invalid date stops the check. That field is shown, an error is reported, and the
    // rest are not checked.
    for (QWidget* control : m_dateFields) {
        auto* date = static_cast<TDateEdit*>(control);
        if (date->isValidDate())
            continue;
        // A half-typed date is neither written as some other date nor thrown away: the user finishes it.
        showField(date);
        messages::error(this, QStringLiteral("Invalid Date!"));
        return false;
    }
    return true;
}

void TForm1::limitFieldsToColumns()
{
    const dbase::Table& table = m_database->browseTable();
    for (int i = 0; i < m_fields.size(); ++i) {
        // Field i corresponds to column i + FirstFieldOffset. The loop stops at the first field
        // with no column.
        const auto column = static_cast<std::size_t>(i + store::FirstFieldOffset);
        if (column >= table.fieldCount())
            break;
        const dbase::FieldDescriptor& field = table.fieldDescriptor(column);
        QWidget* control = m_fields[i];
        if (auto* money = qobject_cast<TCurrencyEdit*>(control); money && field.isNumeric()) {
            // The sign takes a place too: the largest magnitude that fits negative as well.
            const int integerDigits = field.length - (field.decimals > 0 ? field.decimals + 1 : 0);
            // Example: a column of length 8 with 2 decimals leaves 8 - 3 = 5 places. The largest
            // value is then 10^4 - 0.01 = 9999.99, which still fits as "-9999.99".
            money->setLargestValue(std::pow(10.0, integerDigits - 1) - std::pow(10.0, -field.decimals));
        } else if (field.isText() && !qobject_cast<TDateEdit*>(control)) {
            if (editors::FieldInputGuard* guard = editors::FieldInputGuard::install(control))
                guard->setMaxLength(field.length);
        }
    }
}

bool TForm1::textsFitTheirColumns()
{
    const dbase::Table& table = m_database->editTable();
    for (int i = 0; i < m_fields.size(); ++i) {
        QWidget* control = m_fields[i];
        const auto column = static_cast<std::size_t>(i + store::FirstFieldOffset);
        // Only changed fields are checked, against the edit table's text and memo columns.
        if (column >= table.fieldCount() || !IsFieldChanged(i))
            continue;
        const dbase::FieldDescriptor& field = table.fieldDescriptor(column);
        if (!field.isText() && !field.isMemo())
            continue;
        const QString text = FieldControlText(control);
        QString message = messages::unstorableCharactersMessage(text);
        // Unstorable characters are reported before length, and length applies only to text
        // columns, not memos. The first failing field is shown with its message.
        if (message.isEmpty() && field.isText() && text.size() > field.length)
            message = editors::FieldInputGuard::tooLongMessage(field.length, text.size());
        if (message.isEmpty())
            continue;
        showField(control);
        messages::error(this, message);
        return false;
    }
    return true;
}
