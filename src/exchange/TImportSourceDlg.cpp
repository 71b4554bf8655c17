/*
 * Asks which kind of file an import reads or an export writes, offering radio buttons for a text,
 * DBF and CSV file inside one group box. Each button is registered in a button group under the
 * integer value of its exchange::FileKind, so fileKind and setFileKind move between a kind and its
 * button by that id alone. setForExport changes only the captions; the choices and their ids stay
 * the same.
 */
#include "TImportSourceDlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TImportSourceDlg::TImportSourceDlg(QWidget* parent)
    : QDialog(parent), SourceGroup(new QGroupBox(QStringLiteral("Import From:"))),
      TextButton(new QRadioButton(QStringLiteral("Text File"))),
      DbfButton(new QRadioButton(QStringLiteral("DBF File"))),
      CsvButton(new QRadioButton(QStringLiteral("CSV File (Spreadsheets)"))),
      OkButton(new QPushButton(QStringLiteral("&OK"))),
      CancelButton(new QPushButton(QStringLiteral("&Cancel"))), m_kinds(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("ImportSourceDlg"));
    setWindowTitle(QStringLiteral("Import Source"));
    SourceGroup->setObjectName(QStringLiteral("RadioGroup1"));
    // The button id is the enum's value, which is what lets fileKind cast checkedId straight back
    // to a FileKind.
    m_kinds->addButton(TextButton, static_cast<int>(exchange::FileKind::Text));
    m_kinds->addButton(DbfButton, static_cast<int>(exchange::FileKind::Dbf));
    m_kinds->addButton(CsvButton, static_cast<int>(exchange::FileKind::Csv));
    // Checking one button at the start gives fileKind a kind to report even when the user picks
    // nothing.
    TextButton->setChecked(true);
    auto* choices = new QVBoxLayout(SourceGroup);
    for (QRadioButton* button : {TextButton, DbfButton, CsvButton})
        choices->addWidget(button);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    OkButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SourceGroup);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TImportSourceDlg::setForExport()
{
    setWindowTitle(QStringLiteral("Export Target"));
    SourceGroup->setTitle(QStringLiteral("Export To:"));
}

exchange::FileKind TImportSourceDlg::fileKind() const
{
    return static_cast<exchange::FileKind>(m_kinds->checkedId());
}

void TImportSourceDlg::setFileKind(exchange::FileKind kind)
{
    // kind must be one of the three registered kinds; since the group is exclusive, checking its
    // button unchecks the others.
    m_kinds->button(static_cast<int>(kind))->setChecked(true);
}
