// The record window's side of printing and the summary: the current report definition, the print
// chooser, the "Print Report" dialog over the browse table (or over one record), and the Summary window.
#include "controls/MessageBoxes.h"
#include "dbase/Table.h"
#include "printing/ReportFields.h"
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

void TForm1::loadReportDefinition()
{
    m_report = std::make_unique<printing::TReportRec>();
    m_report->LoadCurrent(m_session.folders.settings);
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
    printing::TPrtDlg chooser(singleRecord, false, this);
    if (chooser.exec() != QDialog::Accepted || chooser.reportType() != printing::TPrtDlg::StandardReport)
        return;
    const printing::ReportFields fields(table, m_session.captions, m_session.dateFormats);
    printing::TReportDlg dialog(*m_report, fields, table, m_session.folders.settings, this);
    dialog.setSingleRecord(singleRecord);
    dbase::Table& browse = m_database->browseTable();
    dialog.reportStart = [this, &browse] { m_index->SetLetterRange(browse, 0); };
    dialog.reportEnd = [this, &browse] { m_index->SetLetterRange(browse, m_letter); };
    dialog.exec();
}

void TForm1::runPrint()
{
    if (!SaveBeforeCommand())
        return;
    openPrintDialogs(m_database->browseTable(), false);
    RefreshRecordList();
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
    if (edit.eof() || edit.recordNumber() == 0) {
        messages::information(this, QString::fromLatin1(emptyRecordMessage));
        return;
    }
    openPrintDialogs(edit, true);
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
    RefreshRecordList();
}

void TForm1::runSummary()
{
    if (!SaveBeforeCommand())
        return;
    TSummaryDlg dialog(m_session.folders.database, m_session.tableFileName, m_session.captions,
                       m_index->filterScope(), search::SummarySettings::program(), this);
    dialog.exec();
}
