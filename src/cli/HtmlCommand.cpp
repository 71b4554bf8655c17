// "html": the web site of the current HTML project, or of an HTML template, over the records.
#include "Catalog.h"
#include "CommandLine.h"
#include "Commands.h"
#include "dbase/Table.h"
#include "html/SiteJob.h"

namespace cli {

namespace {

// The writer's messages become the job's one line of failure; nobody is there to answer a question.
class CollectedPrompts : public store::Prompts
{
public:
    // Errors and warnings are kept, each folded onto one line by simplified(); information is
    // dropped.
    void error(const QString& text, int) override { m_texts << text.simplified(); }
    void warning(const QString& text, int) override { m_texts << text.simplified(); }
    void information(const QString&, int) override {}
    // Every yes/no question is answered no, so the writer never waits for input.
    bool askYesNo(const QString&, int) override { return false; }

    QString text() const { return m_texts.join(QStringLiteral("; ")); }

private:
    QStringList m_texts;
};

void RunHtmlCommand(CommandContext& context)
{
    Catalog& catalog = context.catalog();
    html::SiteRequest request;
    request.databaseFolder = catalog.session().folders.database;
    request.outputFolder = context.line.option(QStringLiteral("out"));
    request.templateName = context.line.option(QStringLiteral("template"));
    request.mainPage = context.line.option(QStringLiteral("main"));
    request.scope = FilterScopeOf(context.line);
    std::unique_ptr<dbase::Table> table = catalog.openSorted();
    CollectedPrompts prompts;
    html::SiteResult result;
    // A std::runtime_error thrown while the site is written becomes a JobError that names the
    // table's path.
    try {
        result = html::WriteSite(request, *table, catalog.session(), prompts);
    } catch (const std::runtime_error& error) {
        throw JobError{
            QStringLiteral("cannot read %1: %2").arg(catalog.tablePath(), QString::fromUtf8(error.what()))};
    }
    if (!result.failure.isEmpty())
        throw JobError{result.failure};
    // An outcome other than Completed fails with the collected messages joined by "; ", or with a
    // generic line when the writer said nothing.
    if (result.outcome != html::HtmlWriter::Outcome::Completed)
        throw JobError{prompts.text().isEmpty() ? QStringLiteral("the site was not written")
                                                : prompts.text()};
    // Unreadable field values do not fail the job. Their count goes to standard error and the main
    // page's path is still printed.
    if (result.errors > 0)
        std::fprintf(stderr, "tessary-cli: %d field value(s) could not be read\n", result.errors);
    context.out << result.mainPagePath << '\n';
}

// --out is the only required option; --template and --main stay empty in the request when they are
// not given.
const CommandRegistration registration({
    QStringLiteral("html"),
    {QStringLiteral("out"), QStringLiteral("template"), QStringLiteral("main"), QStringLiteral("scope")},
    {QStringLiteral("out")},
    {{QStringLiteral("scope"), ScopeChoices()}},
    QStringLiteral(
        "  html --out DIR [--template NAME] [--main FILE] [--scope all|normal|reversed]\n"
        "      writes the web site of the current HTML project, or of the named HTML template, into DIR\n"
        "      over the records of the saved sort order in the filter scope; prints the main page's path\n"
        "      (default main page: index.htm in DIR)\n"),
    RunHtmlCommand,
});

} // namespace

} // namespace cli
