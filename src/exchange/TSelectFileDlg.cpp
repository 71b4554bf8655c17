/*
 * Lets the user name a table file of the exchange folder, either typed into the name field or
 * picked from a list of the folder's .dbf files. Picking an entry copies its text into the name
 * field, so fileName reads only the field, and a double click accepts at once. The prompt sets
 * both the window caption and, by whether it contains "Export", the help page the Help button
 * opens.
 */
#include "TSelectFileDlg.h"

#include "controls/HelpPages.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSelectFileDlg::TSelectFileDlg(const QString& prompt, const QString& folder, QWidget* parent)
    : QDialog(parent), FileNameEdit(new QLineEdit(QStringLiteral("*.*"))), FileList(new QListWidget),
      OkButton(new QPushButton(QStringLiteral("&OK"))),
      CancelButton(new QPushButton(QStringLiteral("&Cancel"))),
      HelpButton(new QPushButton(QStringLiteral("&Help")))
{
    setObjectName(QStringLiteral("SelectFileDlg"));
    setWindowTitle(prompt);
    // QString::contains is case-sensitive here, so only a prompt holding "Export" exactly gets the
    // export page.
    const int helpContext = prompt.contains(QLatin1String("Export")) ? exportHelpContext : importHelpContext;
    setProperty("helpContext", helpContext);
    FileNameEdit->setObjectName(QStringLiteral("FileEdit"));
    FileList->setObjectName(QStringLiteral("FileListBox"));
    QDir exchangeFolder(folder);
    exchangeFolder.setNameFilters({QStringLiteral("*.dbf")}); // without case: "*.DBF" as well
    // Only regular files are listed, sorted by name regardless of case; a folder that does not
    // exist gives an empty list.
    FileList->addItems(exchangeFolder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));

    auto* label = new QLabel(QStringLiteral("File &Name:"));
    label->setBuddy(FileNameEdit);
    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(FileNameEdit);
    left->addWidget(FileList);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {OkButton, CancelButton, HelpButton})
        buttons->addWidget(button);
    buttons->addStretch();
    OkButton->setDefault(true);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // Keeps the edit in step with the list, so fileName never has to look at the list itself.
    connect(FileList, &QListWidget::currentTextChanged, FileNameEdit, &QLineEdit::setText);
    connect(FileList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // helpContext is captured by value, so the page chosen at construction stays fixed.
    connect(HelpButton, &QPushButton::clicked, this, [helpContext] { help::showContext(helpContext); });
}

QString TSelectFileDlg::fileName() const
{
    const QString name = FileNameEdit->text().trimmed();
    // A name still holding a wildcard counts as no choice: the initial "*.*" gives an empty
    // string, and so does "a?.dbf".
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')) ? QString() : name;
}
