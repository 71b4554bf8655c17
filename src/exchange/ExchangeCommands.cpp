/*
 * Runs the export and import commands for the browse table. Each asks for a file kind first. A DBF
 * goes to or comes from a table chosen in the exchange folder under the settings folder. CSV and
 * fixed text need a layout from the options dialog and then a file path. The work runs under a
 * percent window that the user may stop. The outcome is reported in one message box, and the
 * chosen kind and layouts are kept in ExchangeSettings::program() for next time.
 */
#include "ExchangeCommands.h"

#include "controls/BusyCursor.h"
#include "controls/MessageBoxes.h"
#include "controls/TPercentDlg.h"
#include "ExchangeFields.h"
#include "PercentProgress.h"
#include "RecordNumbers.h"
#include "store/DatabaseFolder.h"
#include "TableExchange.h"
#include "TExpImpDlg.h"
#include "TextExport.h"
#include "TextImport.h"
#include "TImportSourceDlg.h"
#include "TSelectFileDlg.h"

#include <optional>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace exchange {

namespace {

constexpr int shownLines = 20;
const QString exportPrompt = QStringLiteral("Enter/Select Export File Name");
const QString importPrompt = QStringLiteral("Enter/Select Import File Name");

// A report too long for a message box shows its first lines.
QString shortened(const QString& text)
{
    // With 25 lines, the first 20 are kept and "... (5 more line(s))" is appended.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > shownLines) {
        const qsizetype left = lines.size() - shownLines;
        lines = lines.mid(0, shownLines);
        lines << QStringLiteral("... (%1 more line(s))").arg(left);
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<FileKind> chooseKind(QWidget* parent, bool forExport)
{
    // The dialog starts on the last kind chosen; only an accepted choice replaces it.
    TImportSourceDlg dialog(parent);
    if (forExport)
        dialog.setForExport();
    dialog.setFileKind(ExchangeSettings::program().kind);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    ExchangeSettings::program().kind = dialog.fileKind();
    return dialog.fileKind();
}

// The options dialog; the settings take what it shows whenever it closes. Nothing when it was cancelled
// or the layout cannot be used.
std::optional<TextLayout> chooseLayout(QWidget* parent, const ExchangeFields& fields, bool forExport,
                                       bool csv)
{
    QStringList captions;
    const QList<int> columns = fields.textColumns();
    // Captions follow textColumns' order, matching the columns passed to the dialog.
    for (const int column : columns)
        captions << fields.ofColumn(column)->caption;
    TExpImpDlg dialog(forExport ? QStringLiteral("Export Options") : QStringLiteral("Import Options"),
                      captions, columns, csv, parent);
    ExchangeSettings& settings = ExchangeSettings::program();
    TextLayout& remembered = csv ? settings.csvLayout : settings.layout;
    // A CSV layout with no remembered columns starts from all text columns, keeping the remembered
    // encoding.
    dialog.showLayout(csv && remembered.columns.isEmpty() ? TextLayout::csv(columns, remembered.encoding)
                                                          : remembered);
    const int result = dialog.exec();
    TextLayout chosen = dialog.layout();
    // For CSV, an empty column choice falls back to all text columns before the layout is rebuilt
    // with TextLayout::csv.
    if (csv)
        chosen = TextLayout::csv(chosen.columns.isEmpty() ? columns : chosen.columns, chosen.encoding);
    // The layout is stored before the result is checked, so even a cancelled or unusable layout is
    // remembered.
    remembered = chosen;
    if (result != QDialog::Accepted)
        return std::nullopt;
    if (const QString problem = chosen.problem(); !problem.isEmpty()) {
        messages::warning(parent, problem);
        return std::nullopt;
    }
    return chosen;
}

QString chooseTextFile(QWidget* parent, bool forExport, bool csv)
{
    QFileDialog dialog(parent, forExport ? exportPrompt : importPrompt);
    dialog.setNameFilter(csv ? QStringLiteral("CSV files (*.CSV *.csv)")
                             : QStringLiteral("Text files (*.TXT *.txt)"));
    // Export accepts a new file name; import only an existing file.
    dialog.setFileMode(forExport ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setAcceptMode(forExport ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The dialog asks no overwrite question, so a chosen existing file is used as it is.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(csv ? QStringLiteral("csv") : QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// The table of the exchange folder the chooser names; empty when nothing was chosen.
QString chooseTable(QWidget* parent, const QString& settingsFolder, bool forExport)
{
    // The exchange folder is made first; the error names the folder that could not be made.
    if (!tablefile::MakeExchangeFolder(settingsFolder)) {
        messages::error(
            parent,
            QStringLiteral("The folder %1 cannot be made.").arg(tablefile::ExchangeFolder(settingsFolder)));
        return {};
    }
    TSelectFileDlg dialog(forExport ? exportPrompt : importPrompt, tablefile::ExchangeFolder(settingsFolder),
                          parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return tablefile::TableFileName(dialog.fileName());
}

} // namespace

void RunExport(QWidget* parent, ExchangeContext& context)
{
    const std::optional<FileKind> kind = chooseKind(parent, true);
    if (!kind)
        return;
    store::Session& session = context.database.session();
    dbase::Table& browse = context.database.browseTable();
    const ExchangeFields fields(browse, session.captions, session.dateFormats);
    ExportResult result;
    if (*kind == FileKind::Dbf) {
        const QString folder = tablefile::ExchangeFolder(session.folders.settings);
        const QString fileName = chooseTable(parent, session.folders.settings, true);
        if (fileName.isEmpty())
            return;
        // An existing table is replaced only after a yes; a no ends the command with the
        // could-not-create message.
        const bool exists = tablefile::TableFileExists(folder, fileName);
        if (exists && !messages::askYesNo(parent, tablefile::OverwriteQuestion)) {
            messages::error(parent, tablefile::CouldNotCreateMessage);
            return;
        }
        // The busy cursor, percent window and progress live only to the end of this branch, so
        // they are destroyed before the result message appears.
        BusyCursor busy;
        TPercentDlg window(parent);
        window.allowStop();
        PercentProgress progress(window);
        result = tablefile::ExportTable(browse, context.scope, session.folders.program, folder, fileName,
                                        exists, progress);
    } else {
        const bool csv = *kind == FileKind::Csv;
        const std::optional<TextLayout> layout = chooseLayout(parent, fields, true, csv);
        if (!layout)
            return;
        const QString path = chooseTextFile(parent, true, csv);
        if (path.isEmpty())
            return;
        BusyCursor busy;
        TPercentDlg window(parent);
        window.allowStop();
        PercentProgress progress(window);
        result = ExportText(browse, context.scope, fields, {path, *layout, csv}, progress);
    }
    // Failure outranks a stop, and a stop outranks notes. A clean text export shows no message at
    // all; only DBF gets a success box.
    if (!result.failure.isEmpty())
        messages::error(parent, result.failure);
    else if (result.stopped)
        messages::information(parent, QStringLiteral("The export was stopped; no file was written."));
    else if (!result.notes.isEmpty())
        messages::warning(parent,
                          shortened(QStringLiteral("%1 record(s) were exported to %2, but these values "
                                                   "could not be read:\n%3")
                                        .arg(result.exported)
                                        .arg(result.path, result.notes.join(QLatin1Char('\n')))));
    else if (*kind == FileKind::Dbf)
        messages::information(parent, QStringLiteral("Data Exported Successfully to: \n") +
                                          QDir::toNativeSeparators(result.path));
}

bool RunImport(QWidget* parent, ExchangeContext& context)
{
    const std::optional<FileKind> kind = chooseKind(parent, false);
    if (!kind)
        return false;
    store::Session& session = context.database.session();
    dbase::Table& browse = context.database.browseTable();
    const ExchangeFields fields(browse, session.captions, session.dateFormats);
    // Both import paths share the same numbers object, built from the database, and pass it to the
    // importer.
    TableListNumbers numbers(context.database);
    ImportReport report;
    if (*kind == FileKind::Dbf) {
        const QString fileName = chooseTable(parent, session.folders.settings, false);
        if (fileName.isEmpty())
            return false;
        BusyCursor busy;
        TPercentDlg window(parent);
        window.allowStop();
        PercentProgress progress(window);
        report = tablefile::ImportTable(tablefile::ExchangeFolder(session.folders.settings), fileName, browse,
                                        numbers, progress);
    } else {
        const bool csv = *kind == FileKind::Csv;
        const std::optional<TextLayout> layout = chooseLayout(parent, fields, false, csv);
        if (!layout)
            return false;
        const QString path = chooseTextFile(parent, false, csv);
        if (path.isEmpty())
            return false;
        BusyCursor busy;
        TPercentDlg window(parent);
        window.allowStop();
        PercentProgress progress(window);
        report = ImportText(browse, fields, {path, *layout, csv}, numbers, progress);
    }
    // The error box appears only when nothing was imported. Otherwise, a report that is not clean,
    // or that was stopped, shows its shortened summary as a warning.
    if (!report.failure.isEmpty() && report.imported == 0)
        messages::error(parent, report.failure);
    else if (!report.clean() || report.stopped)
        messages::warning(parent, shortened(report.summary()));
    else if (*kind == FileKind::Dbf)
        messages::information(parent, QStringLiteral("Data Imported Successfully!!!"));
    // True whenever at least one record came in, even if the run was stopped or reported problems.
    return report.imported > 0;
}

} // namespace exchange
