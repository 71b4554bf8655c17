/*
 * Builds the shared layout of the template windows: a captioned list of names on the left and a
 * column of OK, Cancel, Help and Delete on the right. Only Cancel and Help are wired here; derived
 * windows connect OK and Delete and pick the default button. selectedRow reads the list's
 * selection for them. AskNewTemplateName is a separate helper for naming a new template.
 */
#include "TemplateChoiceDlg.h"

#include "HelpPages.h"
#include "MessageBoxes.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TemplateChoiceDlg::TemplateChoiceDlg(const QString& title, const QString& listCaption,
                                     const QStringList& names, QWidget* parent)
    : QDialog(parent), TemplateList(new QListWidget), OkButton(new QPushButton(QStringLiteral("&OK"))),
      CancelButton(new QPushButton(QStringLiteral("&Cancel"))),
      HelpButton(new QPushButton(QStringLiteral("&Help"))),
      DeleteButton(new QPushButton(QStringLiteral("&Delete")))
{
    setWindowTitle(title);
    // The help context is also kept on the window as a dynamic property named helpContext.
    setProperty("helpContext", helpContext);
    TemplateList->setObjectName(QStringLiteral("TemplateList"));
    TemplateList->addItems(names);
    // Selects the first name when there is one, so OK has something to act on without a click.
    TemplateList->setCurrentRow(0);

    auto* label = new QLabel(listCaption);
    label->setBuddy(TemplateList);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {OkButton, CancelButton, HelpButton, DeleteButton}) {
        // No button becomes default on its own, which leaves the Enter key to the derived window's
        // setDefault.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* list = new QVBoxLayout;
    list->addWidget(label);
    list->addWidget(TemplateList);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(buttons);

    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
}

int TemplateChoiceDlg::selectedRow() const
{
    const QList<QListWidgetItem*> selected = TemplateList->selectedItems();
    // Uses the selection, not the current item, so a list with nothing selected reports -1 even
    // when a row has focus.
    return selected.isEmpty() ? -1 : TemplateList->row(selected.first());
}

QString AskNewTemplateName(QWidget* parent, const QString& title)
{
    bool ok = false;
    const QString name = QInputDialog::getText(parent, title, QStringLiteral("Template Name:"),
                                               QLineEdit::Normal, QString(), &ok);
    // A cancelled prompt, an empty name and a name isStorableText turns down all return the empty
    // string, which stands for no name.
    if (!ok || name.isEmpty() || !messages::isStorableText(parent, name))
        return {};
    return name;
}
