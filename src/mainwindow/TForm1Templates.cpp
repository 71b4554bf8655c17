// The record window's named templates: caption and header layouts, record templates saved from the form,
// and the Edit Lists dialog of the lookup fields.
#include "controls/MessageBoxes.h"
#include "controls/TemplateChoiceDlg.h"
#include "controls/TLoadLabelsDlg.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "editors/LookupFields.h"
#include "mainwindow/controls/TKestoHeader.h"
#include "mainwindow/dialogs/HeaderTemplateContent.h"
#include "mainwindow/dialogs/TemplateMenus.h"
#include "mainwindow/dialogs/TListDlg.h"
#include "mainwindow/dialogs/TRecordTemplateForm.h"
#include "store/ContentTemplateLists.h"
#include "store/DatabaseFolder.h"
#include "store/RecordTemplateRows.h"
#include "store/TLabelTemplateList.h"
#include "store/TRecordTemplateList.h"
#include "TForm1.h"

namespace {

QString listPath(const store::TTemplateList& list, const QString& fileName)
{
    // Each list's files are found in that list's own settings folder.
    return list.settingsFolder() + QLatin1Char('/') + fileName;
}

} // namespace

void TForm1::loadTemplateLists()
{
    const QString& folder = m_session.folders.settings;
    m_labelTemplates = std::make_unique<store::TLabelTemplateList>(m_session.captions, folder);
    m_labelTemplates->LoadList(listPath(*m_labelTemplates, store::TLabelTemplateList::ListFileName));
    // The header content wraps the live header and is set on the header template list before that
    // list is loaded, and before its menu hooks go back to the header.
    m_headerContent = std::make_unique<HeaderTemplateContent>(*m_header);
    m_headerTemplates = std::make_unique<store::THeaderTemplateList>(folder);
    m_headerTemplates->setContent(m_headerContent.get());
    m_headerTemplates->LoadList(listPath(*m_headerTemplates, store::THeaderTemplateList::ListFileName));
    m_header->setTemplates(TemplateMenuHooks(*m_headerTemplates));
}

void TForm1::saveTemplateLists()
{
    m_labelTemplates->SaveList(listPath(*m_labelTemplates, store::TLabelTemplateList::ListFileName));
    m_headerTemplates->SaveList(listPath(*m_headerTemplates, store::THeaderTemplateList::ListFileName));
}

void TForm1::loadCaptionTemplate()
{
    TLoadLabelsDlg dialog(*m_labelTemplates, this);
    // A cancelled dialog or an empty file name loads nothing and saves nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.fileName().isEmpty())
        return;
    // The captions are copied first so that a failed load can put them back.
    const QStringList before = m_session.captions;
    if (m_labelTemplates->LoadContent(m_labelTemplates->ContentPath(dialog.fileName()))) {
        captionsChanged();
    } else {
        // A template read halfway leaves the captions as they were.
        messages::error(this, QStringLiteral("Error Loading Template."));
        m_session.captions = before;
        ApplyCaptions();
    }
    // The list is saved whether the load succeeded or failed.
    saveTemplateLists();
}

void TForm1::saveCaptionTemplate()
{
    const QString name = AskNewTemplateName(this, QStringLiteral("Save Labels As Template"));
    // An empty name means the user gave none, and nothing is saved.
    if (name.isEmpty())
        return;
    // Add refuses a duplicate name; the list is saved either way.
    if (!m_labelTemplates->Add(name))
        messages::error(this, QStringLiteral("Duplicate name - Template Not Saved!"));
    saveTemplateLists();
}

void TForm1::saveRecordToTemplate()
{
    TRecordTemplateForm form(*m_recordTemplates, *m_database, m_session.captions, this);
    if (form.exec() == QDialog::Accepted && form.TemplateIndex() >= 0) {
        // The template row is written through the copy buffer, not through the browse or edit
        // table.
        dbase::Table& buffer = m_database->copyBuffer();
        bool written = false;
        try {
            store::PrepareTemplateRow(buffer, form.TemplateIndex());
            // A thrown DatabaseError is reported the same way as a post that returns false. The
            // date columns get today's markers only after a successful post.
            written = PostCurrentRecord(buffer);
            if (written)
                store::SetTodayMarkers(buffer, form.DateColumns());
        } catch (const dbase::DatabaseError&) {
            written = false;
        }
        if (!written)
            messages::error(this, QStringLiteral("Could not Update the record!"));
    }
    // The template names are saved even when the form was cancelled.
    m_recordTemplates->SaveNames();
    focusSelectedRecordButton();
}

void TForm1::editLists(QWidget* field)
{
    if (!SaveBeforeCommand())
        return;
    TListDlg dialog(m_session, lookup::listEntries(m_fields, m_session.captions), this);
    // The field number is its index plus 1; a widget not in m_fields has index -1, so field number
    // 0 is asked for. A negative entry leaves the dialog's default selection.
    const qsizetype fieldIndex = m_fields.indexOf(field);
    const int entry = lookup::entryIndexOfField(m_fields, static_cast<int>(fieldIndex) + 1);
    if (entry >= 0)
        dialog.selectEntry(entry);
    dialog.exec();
    // The lookup fields reload after the dialog whatever it returned, so lists edited in the
    // dialog show at once.
    lookup::reloadLookupFields(m_fields);
    focusSelectedRecordButton();
}
