/*
 * Builds a template chooser over a THtmlList that the constructor reads from the database folder.
 * The list widget mirrors m_templates.Items row for row, and the current row drives the name and
 * description boxes and whether Delete and Details are enabled. In load mode both boxes are
 * read-only, and OK copies the chosen template into the referenced project. In save mode OK checks
 * the typed name and text and stores the project under that name. Either way OK then rewrites the
 * whole list to the folder and closes only if that write succeeds, while Cancel never writes the
 * file.
 */
#include "THtmlTemplateDlg.h"

#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace html {

namespace {
constexpr int helpContext = 217;
}

THtmlTemplateDlg::THtmlTemplateDlg(Mode mode, THtmlData& project, const QString& databaseFolder,
                                   QWidget* parent)
    : QDialog(parent), m_mode(mode), m_project(project), m_folder(databaseFolder)
{
    setObjectName(QStringLiteral("HtmlTemplateDlg"));
    setWindowTitle(mode == LoadMode ? QStringLiteral("Load Template") : QStringLiteral("Save Template"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Templates:"), this), 0, 0);
    TemplateList = new QListWidget(this);
    TemplateList->setObjectName(QStringLiteral("TemplateList"));
    grid->addWidget(TemplateList, 1, 0, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Template Name:"), this), 0, 1);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setMaxLength(255);
    // In load mode the name only mirrors the selected template, so typing is blocked and the box
    // is greyed with a silver background.
    if (mode == LoadMode) {
        NameEdit->setReadOnly(true);
        NameEdit->setStyleSheet(QStringLiteral("QLineEdit { background: silver; }"));
    }
    grid->addWidget(NameEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Template Description:"), this), 2, 1);
    DescriptionEdit = new QPlainTextEdit(this);
    DescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    DescriptionEdit->setReadOnly(mode == LoadMode);
    grid->addWidget(DescriptionEdit, 3, 1, 2, 1);
    auto* buttons = new QVBoxLayout;
    // Every column button has autoDefault off, so Enter presses only OK, which is made the default
    // just below.
    auto add = [this, buttons](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    OkButton = add(QStringLiteral("&OK"), "OkButton");
    OkButton->setDefault(true);
    CancelButton = add(QStringLiteral("Cancel"), "CancelButton");
    DeleteButton = add(QStringLiteral("&Delete"), "DeleteButton");
    DetailsButton = add(QStringLiteral("&Details"), "DetailsButton");
    HelpButton = add(QStringLiteral("&Help"), "HelpButton");
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 5, 1);
    grid->setColumnStretch(1, 1);
    resize(560, 320);

    // Connected before fillList runs, so the first selection also reaches the edits and buttons.
    connect(TemplateList, &QListWidget::currentRowChanged, this, &THtmlTemplateDlg::selectionChanged);
    connect(OkButton, &QPushButton::clicked, this, &THtmlTemplateDlg::confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(DeleteButton, &QPushButton::clicked, this, &THtmlTemplateDlg::deleteSelected);
    connect(DetailsButton, &QPushButton::clicked, this, &THtmlTemplateDlg::showDetails);
    connect(HelpButton, &QPushButton::clicked, this, [] { help::showContext(helpContext); });

    // The list is read before the widget is filled, because fillList walks m_templates.Items.
    m_templates.LoadFromFile(m_folder);
    fillList();
}

void THtmlTemplateDlg::fillList()
{
    TemplateList->clear();
    for (const THtmlData& item : m_templates.Items)
        TemplateList->addItem(item.Name);
    // Selects the first template, or none (-1) when the list is empty.
    TemplateList->setCurrentRow(TemplateList->count() > 0 ? 0 : -1);
    // Called directly so the edits and buttons are right whether or not setCurrentRow emitted a
    // row change.
    selectionChanged(TemplateList->currentRow());
}

void THtmlTemplateDlg::selectionChanged(int row)
{
    // Row -1, or a row past the end, counts as no selection and disables Delete and Details.
    const bool selected = row >= 0 && row < m_templates.Items.size();
    DeleteButton->setEnabled(selected);
    DetailsButton->setEnabled(selected);
    if (!selected) {
        // While templates remain, the boxes keep their text; only an empty list clears the name,
        // so a name typed in save mode is not lost. The description is never cleared here.
        if (m_templates.Items.isEmpty())
            NameEdit->clear();
        return;
    }
    const THtmlData& item = m_templates.Items.at(row);
    NameEdit->setText(item.Name);
    // Description lines are kept as a list and shown joined by newlines; confirm splits them back
    // on the same character.
    DescriptionEdit->setPlainText(item.Description.join(QLatin1Char('\n')));
}

void THtmlTemplateDlg::deleteSelected()
{
    const int row = TemplateList->currentRow();
    // With no row selected nothing happens; the question is asked only when there is a row to
    // remove.
    if (row < 0 || !messages::askYesNo(this, QString::fromLatin1(DeleteQuestion)))
        return;
    // Only the in-memory list changes; fillList then selects the first remaining template.
    m_templates.Items.removeAt(row);
    fillList();
}

void THtmlTemplateDlg::showDetails()
{
    const int row = TemplateList->currentRow();
    if (row < 0)
        return;
    // A modal dialog on the stack; the text box and button box are its children and are destroyed
    // with it when this method returns.
    QDialog details(this);
    details.setObjectName(QStringLiteral("TemplateDetails"));
    details.setWindowTitle(QStringLiteral("View Template Details"));
    auto* layout = new QVBoxLayout(&details);
    auto* text = new QPlainTextEdit(&details);
    text->setObjectName(QStringLiteral("DetailsText"));
    text->setReadOnly(true);
    // The lines TemplateDetails builds for the selected template are shown one per line.
    text->setPlainText(TemplateDetails(m_templates.Items.at(row)).join(QLatin1Char('\n')));
    layout->addWidget(text);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &details);
    connect(close, &QDialogButtonBox::rejected, &details, &QDialog::reject);
    layout->addWidget(close);
    details.resize(460, 400);
    details.exec();
}

void THtmlTemplateDlg::confirm()
{
    if (m_mode == LoadMode) {
        const int row = TemplateList->currentRow();
        if (row < 0)
            return;
        // After LoadInto copies the template at this row, the description is emptied, so only the
        // project's other settings come from the template.
        m_templates.LoadInto(row, m_project);
        m_project.Description.clear();
    } else {
        // Trimmed first, so a name of only spaces, such as "   ", counts as empty and gets the
        // warning.
        const QString name = NameEdit->text().trimmed();
        if (name.isEmpty()) {
            messages::warning(this, QString::fromLatin1(NameMissingMessage));
            return;
        }
        const QString description = DescriptionEdit->toPlainText();
        // Both texts must pass isStorableText; a failed check returns with the dialog still open.
        if (!messages::isStorableText(this, name) || !messages::isStorableText(this, description))
            return;
        // An existing name is replaced only after a Yes; No returns without saving anything.
        if (m_templates.IndexOf(name) >= 0 && !messages::askYesNo(this, QString::fromLatin1(ReplaceQuestion)))
            return;
        // An empty description is stored as no lines, because splitting an empty text would give
        // one empty line instead.
        m_templates.SaveAs(m_project, name,
                           description.isEmpty() ? QStringList() : description.split(QLatin1Char('\n')));
    }
    // Reached in both modes, so deletions and the loaded or saved template are written in one go.
    // In load mode m_project has already been changed here, even if the write then fails.
    if (!m_templates.SaveToFile(m_folder)) {
        messages::error(this, QStringLiteral("Could not Save Options to a File!"));
        return;
    }
    accept();
}

} // namespace html
