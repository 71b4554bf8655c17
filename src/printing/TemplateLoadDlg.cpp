/*
 * Builds the load dialog's list and buttons and carries out Delete and OK on the list widget,
 * leaving what happens to the templates themselves to the subclass's deleteTemplate, saveTemplates
 * and useTemplate. Widget rows and the subclass's record indexes stay equal because each deletion
 * removes the same row from both.
 */
#include "TemplateLoadDlg.h"

#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"
#include "settings/StreamError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

TemplateLoadDlg::TemplateLoadDlg(const QString& title, const QString& listCaption, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(listCaption, this));
    TemplateList = new QListWidget(this);
    TemplateList->setObjectName(QStringLiteral("TemplateList"));
    TemplateList->setToolTip(QStringLiteral("All Report Templates"));
    left->addWidget(TemplateList);
    layout->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    const auto button = [this, buttons](const QString& text, const QString& hint, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(hint);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    OkButton = button(QStringLiteral("&OK"), QStringLiteral("Load Selected Report Template"), "OkButton");
    DeleteButton =
        button(QStringLiteral("&Delete"), QStringLiteral("Delete Selected Report Template"), "DeleteButton");
    CancelButton = button(QStringLiteral("Cancel"), QStringLiteral("Close This Window"), "CancelButton");
    HelpButton = button(QStringLiteral("&Help"), QString(), "HelpButton");
    buttons->addStretch();
    layout->addLayout(buttons);
    OkButton->setDefault(true);

    connect(OkButton, &QPushButton::clicked, this, &TemplateLoadDlg::choose);
    connect(DeleteButton, &QPushButton::clicked, this, &TemplateLoadDlg::deleteSelected);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
    connect(TemplateList, &QListWidget::itemDoubleClicked, this, &TemplateLoadDlg::choose);
}

void TemplateLoadDlg::showNames(const QStringList& names)
{
    TemplateList->addItems(names);
}

void TemplateLoadDlg::deleteSelected()
{
    // With no current item the row is -1 and nothing is asked or deleted.
    const int row = TemplateList->currentItem() ? TemplateList->currentRow() : -1;
    if (row < 0 || !messages::askYesNo(this, QString::fromLatin1(DeleteQuestion)))
        return;
    // The widget row and the subclass record go together, so row numbers in both keep matching.
    delete TemplateList->takeItem(row);
    deleteTemplate(row);
}

void TemplateLoadDlg::choose()
{
    try {
        // Saving comes first: a failed write shows the error and leaves the dialog open with
        // nothing copied.
        saveTemplates();
    } catch (const settings::StreamError& error) {
        messages::error(this, error.message());
        return;
    }
    // The current item must also be selected; if it is not, nothing is copied, but the saved
    // deletions stay and the dialog still closes with accept.
    const int row = TemplateList->currentItem() && TemplateList->currentItem()->isSelected()
                        ? TemplateList->currentRow()
                        : -1;
    if (row >= 0)
        useTemplate(row);
    accept();
}

} // namespace printing
