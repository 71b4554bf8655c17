// The wizard's runs: Go into the report folder, Preview into a folder of its own, Delete of the files a
// run wrote, and what happens when the wizard closes.
#include "controls/BusyCursor.h"
#include "controls/MessageBoxes.h"
#include "FieldValues.h"
#include "HtmlWriter.h"
#include "OutputFolder.h"
#include "RecordSource.h"
#include "SiteFiles.h"
#include "store/Session.h"
#include "THtmlWaitDlg.h"
#include "THtmlWizard.h"
#include "web/TBrowser.h"

#include <memory>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace html {

namespace {

void openMainPage(const QString& path)
{
    // The browser object has no parent and lives only for the call that opens the file.
    web::TBrowser browser(nullptr);
    browser.OpenFile(path);
}

QString errorCountMessage(int errors)
{
    return QStringLiteral(
               "Warning! Database Errors were encountered (some records may be corrupted).\nNumber of "
               "Errors: ") +
           QString::number(errors);
}

} // namespace

QString THtmlWizard::PreviewFolder()
{
    // One temporary folder is kept for the whole run of the program and made again only if it has
    // become invalid; QTemporaryDir removes it when it is destroyed at exit. The XXXXXX is
    // replaced by a unique part.
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder || !folder->isValid())
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                 QStringLiteral("/stamp-tessary-preview-XXXXXX"));
    // An empty string signals that no folder could be made; preview reports this.
    return folder->isValid() ? folder->path() : QString();
}

bool THtmlWizard::runWriter(const THtmlData& project, const QString& mainPage)
{
    WidgetPrompts prompts(this);
    RecordSource records(m_table, m_scope);
    HtmlWriter writer(project, records, *m_values, prompts);
    // The writer gives the event loop a turn while it works, so the wait window stays drawn and
    // can respond during a long run.
    writer.yield = [] { QCoreApplication::processEvents(); };
    THtmlWaitDlg wait(writer, this);
    HtmlWriter::Outcome outcome = HtmlWriter::Outcome::NotGenerated;
    stepAside();
    wait.show();
    try {
        BusyCursor hourglass;
        // A runtime_error from the writer becomes an error prompt, and the outcome stays
        // NotGenerated, so the run counts as not completed.
        outcome = writer.Generate(mainPage);
    } catch (const std::runtime_error& error) {
        prompts.error(QString::fromUtf8(error.what()));
    }
    wait.hide();
    show();
    // Database errors are reported even when the run failed or was stopped.
    if (writer.Errors() > 0)
        messages::warning(this, errorCountMessage(writer.Errors()));
    return outcome == HtmlWriter::Outcome::Completed;
}

bool THtmlWizard::generate()
{
    if (!storeControls())
        return false;
    // The sort question appears only when the first group-by maps to a field, that is when
    // groupByField gives 0 or more; answering No stops the run.
    if (m_values->groupByField(m_project.GroupBy1) >= 0 &&
        !messages::askYesNo(this, QString::fromLatin1(GroupSortQuestion)))
        return false;
    // The main page is asked for in the report folder, which is made for it first.
    const OutputFolder folder(m_project.ReportDir);
    // An empty report folder is refused before any attempt to make it.
    if (m_project.ReportDir.isEmpty() || !folder.make()) {
        messages::error(this, m_project.ReportDir + QStringLiteral(" directory could not be created!"));
        return false;
    }
    const QString mainPage = QFileDialog::getSaveFileName(this, QStringLiteral("Save HTML Report"),
                                                          folder.path() + QStringLiteral("/index.htm"),
                                                          QStringLiteral("HTML Files (*.htm *.html)"));
    if (mainPage.isEmpty())
        return false;
    if (!runWriter(m_project, mainPage))
        return false;
    if (ViewInBrowserCheck->isChecked()) {
        const auto open = openInBrowser ? openInBrowser : openMainPage;
        // The timer is parented to the application, not the wizard, so it still fires after the
        // wizard has closed; the file is checked when it fires, because the page may be gone by
        // then.
        QTimer::singleShot(browserDelayMs, qApp, [open, mainPage] {
            if (QFileInfo::exists(mainPage))
                open(mainPage);
        });
    }
    return true;
}

bool THtmlWizard::preview()
{
    if (!storeControls())
        return false;
    // The copy gets the preview folder, so the project's report folder is never changed by
    // Preview.
    THtmlData project = m_project;
    project.ReportDir = PreviewFolder();
    if (project.ReportDir.isEmpty()) {
        messages::error(this, QDir::tempPath() + QStringLiteral(" directory could not be created!"));
        return false;
    }
    SiteFiles::DeleteListed(project.ReportDir); // the previous preview
    const QString mainPage = project.ReportDir + QStringLiteral("/index.htm");
    if (!runWriter(project, mainPage))
        return false;
    (openInBrowser ? openInBrowser : openMainPage)(mainPage);
    return true;
}

// Only the files a run of the writer listed go: a folder typed by mistake (the home folder, say) keeps
// everything of the collector's own.
void THtmlWizard::deleteReportFiles()
{
    // The folder is read straight from the edit without the text check, so Delete works on what is
    // typed even when other controls hold text that cannot be stored.
    m_project.ReportDir = ReportDirEdit->text().trimmed().left(255);
    QString folder = QDir::fromNativeSeparators(m_project.ReportDir);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (m_project.ReportDir.isEmpty() ||
        SiteFiles::IsRefusedFolder(folder, {m_session.folders.program, m_session.folders.database})) {
        messages::warning(this, QStringLiteral("Files in ") + folder +
                                    QStringLiteral(" directory cannot be deleted!"));
        return;
    }
    const qsizetype count = SiteFiles::Listed(folder).size();
    if (count == 0) {
        messages::information(this, QStringLiteral("There are no files of the HTML report in ") + folder +
                                        QStringLiteral(" directory."));
        return;
    }
    const QString files =
        count == 1 ? QStringLiteral("The 1 file") : QStringLiteral("The %1 files").arg(count);
    if (!messages::askYesNo(
            this, QStringLiteral("Are you sure you want to delete all files in ") + folder +
                      QStringLiteral(" directory?\n") + files +
                      QStringLiteral(" written by the HTML report will be deleted; other files stay.")))
        return;
    const QStringList failed = SiteFiles::DeleteListed(folder);
    if (!failed.isEmpty())
        messages::error(this, QStringLiteral("These files could not be deleted:\n") +
                                  failed.join(QLatin1Char('\n')));
}

// Whichever way the wizard closes, the project goes to "html1.dat"; text the file cannot hold keeps it open.
void THtmlWizard::done(int result)
{
    // Unstorable text stops the close, so the wizard stays open. A failed save is only reported,
    // and the wizard closes anyway.
    if (!storeControls())
        return;
    ViewInBrowser = ViewInBrowserCheck->isChecked();
    if (!m_project.SaveToFile(m_session.folders.database))
        messages::error(this, QStringLiteral("Could not Save Options to a File!"));
    QDialog::done(result);
}

} // namespace html
