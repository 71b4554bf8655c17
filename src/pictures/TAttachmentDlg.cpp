/*
 * A dialog that pairs an attached file with the application that should open it, keeping a list of
 * applications loaded from the database folder. The constructor lays out the rows, fills the
 * editable combo box from the list and preselects its first entry. Add and Delete change the list,
 * through a file chooser or the current text, and then refill the box. Run and Close both go
 * through finish(), which moves the current application to the top of the list and saves the list
 * before ending the dialog; Cancel rejects without saving anything.
 */
#include "TAttachmentDlg.h"

#include "controls/HelpPages.h"
#include "DialogFilter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

#ifdef Q_OS_WIN
// Filters in the bar-separated form that pictures::nameFilters turns into the dialog's list of
// name filters.
const QString executableFilter = QStringLiteral("Executable|*.EXE");
#else
// Programs here carry no extension.
const QString executableFilter = QStringLiteral("Executable|*");
#endif
const QString anyFileFilter = QStringLiteral("All|*.*");

// Returns one existing file picked in the non-native dialog, or an empty string when the user
// cancels. The dialog opens in the folder of startAt, so the next search begins where the current
// application or attached file lies.
QString chooseFile(QWidget* parent, const QString& filter, const QString& startAt)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(pictures::nameFilters(filter));
    if (!startAt.isEmpty())
        dialog.setDirectory(QFileInfo(startAt).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// With auto-default off, Enter in the combo box or the line edit presses RunButton, the only
// default button, and not whichever button last had the focus.
QPushButton* makeButton(QWidget* parent, const char* caption, const char* hint)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setToolTip(QString::fromLatin1(hint));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TAttachmentDlg::TAttachmentDlg(const QString& databaseFolder, QWidget* parent, const QString& windowsFolder)
    : QDialog(parent), ApplicationBox(new QComboBox(this)), FileEdit(new QLineEdit(this)),
      AddButton(makeButton(this, "&Add", "Add New Application")),
      DeleteButton(makeButton(this, "&Delete", "Delete Application")),
      SelectButton(makeButton(this, "&Select", "Select File")),
      RunButton(makeButton(this, "&Run", "Run Application and Close This Window")),
      CloseButton(makeButton(this, "&Close", "Close This Window")),
      CancelButton(makeButton(this, "&Cancel", "Cancel Changes")),
      HelpButton(makeButton(this, "&Help", "Display Help Window")), m_databaseFolder(databaseFolder),
      m_applications(pictures::AttachmentApplications::load(databaseFolder, windowsFolder))
{
    setWindowTitle(QStringLiteral("Attachment"));
    ApplicationBox->setEditable(true);
    // Typed text is used as the application but is never added to the list by Enter; only
    // addApplication adds entries.
    ApplicationBox->setInsertPolicy(QComboBox::NoInsert);
    ApplicationBox->setMinimumContentsLength(40);
    RunButton->setDefault(true);

    auto* fields = new QFormLayout;
    auto* applicationRow = new QHBoxLayout;
    applicationRow->addWidget(ApplicationBox, 1);
    applicationRow->addWidget(AddButton);
    applicationRow->addWidget(DeleteButton);
    fields->addRow(QStringLiteral("Application:"), applicationRow);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileEdit, 1);
    fileRow->addWidget(SelectButton);
    fields->addRow(QStringLiteral("Attached File:"), fileRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {RunButton, CloseButton, CancelButton, HelpButton})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The edit text kept by showApplications is still empty here, so the first entry has to be set
    // explicitly.
    showApplications();
    if (!applications().isEmpty())
        ApplicationBox->setEditText(applications().first());

    connect(AddButton, &QPushButton::clicked, this, &TAttachmentDlg::addApplication);
    connect(DeleteButton, &QPushButton::clicked, this, &TAttachmentDlg::deleteApplication);
    connect(SelectButton, &QPushButton::clicked, this, &TAttachmentDlg::selectFile);
    // RunResult is a result code of its own, so the caller can tell Run from a plain Close, which
    // also accepts.
    connect(RunButton, &QPushButton::clicked, this, [this] { finish(RunResult); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { finish(QDialog::Accepted); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
}

QString TAttachmentDlg::attachedFile() const
{
    return FileEdit->text();
}

void TAttachmentDlg::setAttachedFile(const QString& path)
{
    FileEdit->setText(path);
}

QString TAttachmentDlg::application() const
{
    return ApplicationBox->currentText();
}

void TAttachmentDlg::showApplications()
{
    // Clearing the box also clears its edit text, so the text is saved first and put back after
    // the refill.
    const QString text = ApplicationBox->currentText();
    ApplicationBox->clear();
    ApplicationBox->addItems(applications());
    ApplicationBox->setEditText(text);
}

void TAttachmentDlg::addApplication()
{
    const QString program = chooseFile(this, executableFilter, application());
    if (program.isEmpty())
        return;
    m_applications.add(program);
    showApplications();
    ApplicationBox->setEditText(program);
}

void TAttachmentDlg::deleteApplication()
{
    // The entry named by the current text is removed, and the emptied text keeps the removed name
    // from staying shown.
    m_applications.remove(application());
    showApplications();
    ApplicationBox->setEditText(QString());
}

void TAttachmentDlg::selectFile()
{
    const QString file = chooseFile(this, anyFileFilter, attachedFile());
    if (!file.isEmpty())
        FileEdit->setText(file);
}

void TAttachmentDlg::finish(int result)
{
    // This runs on Close as well as on Run, so the application last shown becomes the first entry
    // next time the dialog opens.
    m_applications.moveToTop(application());
    m_applications.save(m_databaseFolder); // a list that cannot be written is simply not kept
    done(result);
}
