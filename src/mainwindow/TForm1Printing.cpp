// The record window's side of printing and the summary: the current report and label definitions, the
// print chooser, the "Print Report" and "Print Labels" dialogs over the browse table (or over one record),
// and the Summary window.
#include "controls/MessageBoxes.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "printing/ReportFields.h"
#include "printing/TLabelDlg.h"
#include "printing/TLabelRec.h"
#include "printing/TPrtDlg.h"
#include "printing/TReportDlg.h"
#include "printing/TReportRec.h"
#include "search/TSummaryDlg.h"
#include "settings/StreamError.h"
#include "store/DatabaseFolder.h"
#include "store/TIndex.h"
#include "TForm1.h"

namespace {

constexpr char emptyRecordMessage[] = "Empty Record cannot be Printed.";

} // namespace

void TForm1::loadPrintDefinitions()
{
    m_report = std::make_unique<printing::TReportRec>();
    m_report->LoadCurrent(m_session.folders.settings);
    m_labels = std::make_unique<printing::TLabelRec>();
}

void TForm1::saveReportDefinition()
{
    try {
        m_report->SaveCurrent(m_session.folders.settings);
    } catch (const settings::StreamError& error) {
        messages::error(this, error.message());
    }
}

// The chooser, then the report dialog over the table: the browse table for all records (the letter
// tab is lifted while the report runs), or a table standing on the one record to print.
void TForm1::openPrintDialogs(dbase::Table& table, bool singleRecord)
{
    printing::TPrtDlg chooser(singleRecord, true, this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    if (chooser.reportType() == printing::TPrtDlg::Labels) {
        openLabelDialog(table, singleRecord);
        return;
    }
    const printing::ReportFields fields(table, m_session.captions, m_session.dateFormats);
    printing::TReportDlg dialog(*m_report, fields, table, m_session.folders.settings, this);
    dialog.setSingleRecord(singleRecord);
    dbase::Table& browse = m_database->browseTable();
    dialog.reportStart = [this, &browse] { m_index->SetLetterRange(browse, 0); };
    dialog.reportEnd = [this, &browse] { m_index->SetLetterRange(browse, m_letter); };
    dialog.exec();
}

// Labels of one record may take the records that follow it as well: they walk a cursor of their own in
// the browse order, standing on the record, so that neither the record list nor the record being edited
// moves.
void TForm1::openLabelDialog(dbase::Table& table, bool singleRecord)
{
    dbase::Table& browse = m_database->browseTable();
    dbase::Table cursor;
    if (singleRecord) {
        try {
            cursor.open(browse.folder(), browse.fileName(), false, browse.activeTag());
            cursor.goToCurrent(table);
        } catch (const dbase::DatabaseError& error) {
            messages::error(this, QString::fromUtf8(error.what()));
            return;
        }
    }
    const printing::ReportFields fields(table, m_session.captions, m_session.dateFormats);
    printing::TLabelDlg dialog(*m_labels, fields, singleRecord ? cursor : browse, m_session.folders.settings,
                               m_session.folders.program, this);
    dialog.setSingleRecord(singleRecord);
    dialog.reportStart = [this, &browse] { m_index->SetLetterRange(browse, 0); };
    if (!singleRecord)
        dialog.closing = [this, &browse] { m_index->SetLetterRange(browse, m_letter); };
    dialog.exec();
}

// The print commands save the record first (SaveBeforeCommand); afterwards it is shown again, back in edit
// mode, so that what is typed next is saved as usual.
void TForm1::showRecordAgain()
{
    GoToRecord(m_position - 1);
}

void TForm1::runPrint()
{
    if (!SaveBeforeCommand())
        return;
    openPrintDialogs(m_database->browseTable(), false);
    showRecordAgain();
}

void TForm1::runPrintRecord()
{
    if (m_newRecord || IsRecordEmpty() || !m_database->editTableOpen()) {
        messages::information(this, QString::fromLatin1(emptyRecordMessage));
        return;
    }
    if (!SaveBeforeCommand())
        return;
    dbase::Table& edit = m_database->editTable();
    if (edit.eof() || edit.recordNumber() == 0)
        messages::information(this, QString::fromLatin1(emptyRecordMessage));
    else
        openPrintDialogs(edit, true);
    showRecordAgain();
}

void TForm1::printListRow(int index)
{
    dbase::Table& browse = m_database->browseTable();
    if (index >= browse.recordCount()) {
        messages::information(this, QString::fromLatin1(emptyRecordMessage));
        return;
    }
    if (isShownRow(index)) {
        runPrintRecord();
        return;
    }
    if (!SaveBeforeCommand())
        return;
    browse.first();
    browse.moveBy(index);
    openPrintDialogs(browse, true);
    showRecordAgain();
}

void TForm1::runSummary()
{
    if (!SaveBeforeCommand())
        return;
    TSummaryDlg dialog(m_session.folders.database, m_session.tableFileName, m_session.captions,
                       m_index->filterScope(), search::SummarySettings::program(), this);
    dialog.exec();
    showRecordAgain();
}
