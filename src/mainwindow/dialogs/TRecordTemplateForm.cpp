/*
 * Saves the current record as a named template. ExistingTemplates shows a blank entry at row 0 and
 * then the template names, so list row n is template n - 1 in the copy buffer. One check box per
 * date column of the copy buffer sits in DateGroup, each carrying its copy-buffer column in its
 * "tag" property. Double-clicking a template copies its name and marks the date columns it holds;
 * Delete removes it; OK finds or adds the named template and accepts. The caller then reads the
 * chosen index and DateColumns.
 */
#include "TRecordTemplateForm.h"

#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"
#include "store/DatabaseFolder.h"
#include "store/RecordTemplateRows.h"
#include "store/TRecordTemplateList.h"

#include <algorithm>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Pixel layout of the date boxes: left margin, top of the first box, and gap between boxes.
constexpr int boxLeft = 10;
constexpr int firstBoxTop = 20;
constexpr int boxGap = 8;

QPushButton* makeButton(const char* caption)
{
    auto* button = new QPushButton(QString::fromLatin1(caption));
    // With auto-default off, Enter triggers only the OK button, which is made the default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TRecordTemplateForm::TRecordTemplateForm(store::TRecordTemplateList& templates, store::DatabaseFolder& folder,
                                         const QStringList& captions, QWidget* parent)
    : QDialog(parent), ExistingTemplates(new QListWidget), TemplateName(new QLineEdit),
      DateGroup(new QGroupBox(QStringLiteral("Set Date To System Date:"))), OkButton(makeButton("&OK")),
      CancelButton(makeButton("&Cancel")), HelpButton(makeButton("&Help")),
      DeleteButton(makeButton("&Delete")), m_templates(templates), m_folder(folder)
{
    setObjectName(QStringLiteral("RecordTemplateForm"));
    setWindowTitle(QStringLiteral("Save Record As Template"));
    setProperty("helpContext", helpContext);
    ExistingTemplates->setObjectName(QStringLiteral("ExistingTemplates"));
    ExistingTemplates->setToolTip(QStringLiteral("Double Click To Change"));
    // Row 0 is the blank entry, which can neither be picked nor deleted.
    ExistingTemplates->addItem(store::TRecordTemplateList::BlankName);
    ExistingTemplates->addItems(m_templates.Names());
    ExistingTemplates->setCurrentRow(0);
    TemplateName->setObjectName(QStringLiteral("TemplateName"));
    TemplateName->setToolTip(QStringLiteral("Enter New Or Existing Template Name"));
    DeleteButton->setToolTip(QStringLiteral("Delete Selected Template"));
    OkButton->setDefault(true);
    addDateBoxes(captions);

    auto* nameLabel = new QLabel(QStringLiteral("Template Name:"));
    nameLabel->setBuddy(TemplateName);
    auto* listLabel = new QLabel(QStringLiteral("Existing Templates:"));
    listLabel->setBuddy(ExistingTemplates);
    auto* left = new QVBoxLayout;
    left->addWidget(nameLabel);
    left->addWidget(TemplateName);
    left->addWidget(listLabel);
    left->addWidget(ExistingTemplates, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {OkButton, CancelButton, HelpButton, DeleteButton})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(DateGroup);
    layout->addLayout(buttons);

    connect(ExistingTemplates, &QListWidget::itemSelectionChanged, this,
            &TRecordTemplateForm::updateDeleteButton);
    connect(ExistingTemplates, &QListWidget::itemDoubleClicked, this, &TRecordTemplateForm::pickTemplate);
    connect(OkButton, &QPushButton::clicked, this, &TRecordTemplateForm::confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
    connect(DeleteButton, &QPushButton::clicked, this, &TRecordTemplateForm::deleteSelected);
    // Sets the starting state, with the blank row current, so Delete starts disabled.
    updateDeleteButton();
}

// One box per date column of the copy buffer, placed as the form designer did: one below the other.
void TRecordTemplateForm::addDateBoxes(const QStringList& captions)
{
    int top = firstBoxTop;
    int width = 0;
    for (int column : store::TemplateDateColumns(m_folder.copyBuffer())) {
        // Captions count fields from 0 after FirstFieldOffset; a field with no caption shows as
        // "Field n", counted from 1.
        const int field = column - store::FirstFieldOffset;
        auto* box =
            new QCheckBox(captions.value(field, QStringLiteral("Field %1").arg(field + 1)), DateGroup);
        // DateColumns and pickTemplate both read this column back.
        box->setProperty("tag", column);
        // Boxes stack at fixed positions: with a box height of 20, tops are 20, 48 and 76.
        box->setGeometry(boxLeft, top, box->sizeHint().width(), box->sizeHint().height());
        top += box->height() + boxGap;
        width = std::max(width, box->width());
        DateBoxes.append(box);
    }
    // Width adds a margin on both sides; the height ends one gap below the last box.
    DateGroup->setMinimumSize(width + 2 * boxLeft, top);
}

int TRecordTemplateForm::selectedItem() const
{
    const QList<QListWidgetItem*> selected = ExistingTemplates->selectedItems();
    // -1 when nothing is selected.
    return selected.isEmpty() ? -1 : ExistingTemplates->row(selected.first());
}

void TRecordTemplateForm::updateDeleteButton()
{
    DeleteButton->setEnabled(selectedItem() > 0);
}

void TRecordTemplateForm::pickTemplate(QListWidgetItem* item)
{
    const int row = ExistingTemplates->row(item);
    // The blank row and items not in the list are ignored.
    if (row <= 0)
        return;
    TemplateName->setText(item->text());
    QList<int> marked;
    // When the template row cannot be reached, marked stays empty and every box is cleared.
    if (store::GoToTemplateRow(m_folder.copyBuffer(), row - 1))
        marked = store::TodayMarkedColumns(m_folder.copyBuffer());
    for (QCheckBox* box : DateBoxes)
        box->setChecked(marked.contains(box->property("tag").toInt()));
}

void TRecordTemplateForm::deleteSelected()
{
    // Asks before checking the selection; a blank or missing selection then does nothing.
    if (!messages::askYesNo(this, QString::fromLatin1(DeleteQuestion)))
        return;
    const int row = selectedItem();
    if (row <= 0)
        return;
    // List row 3 is template 2, hence the minus one.
    switch (store::RemoveRecordTemplate(m_templates, m_folder, row - 1)) {
    case store::TemplateRemoval::RowInUse:
        messages::error(this, QString::fromLatin1(RowInUseMessage));
        return;
    // The template is gone even though packing failed, so its item goes before the error is shown.
    case store::TemplateRemoval::RemovedUnpacked:
        delete ExistingTemplates->takeItem(row);
        messages::error(this, QString::fromLatin1(PackFailedMessage));
        return;
    case store::TemplateRemoval::Removed:
        delete ExistingTemplates->takeItem(row);
        return;
    }
}

void TRecordTemplateForm::confirm()
{
    const QString name = TemplateName->text();
    // The blank entry's name cannot name a template.
    if (name.isEmpty() || name == store::TRecordTemplateList::BlankName) {
        messages::warning(this, QString::fromLatin1(NameRequiredMessage));
        return;
    }
    int index = m_templates.FindTemplate(name);
    if (index < 0) {
        if (!m_templates.AddTemplate(name)) {
            messages::warning(this, QString::fromLatin1(NotCreatedMessage));
            return;
        }
        ExistingTemplates->addItem(name);
        // A new template is taken to be the last one, at index Count() - 1.
        index = m_templates.Count() - 1;
    }
    // Kept for the caller after the dialog has been accepted.
    m_templateIndex = index;
    accept();
}

QList<int> TRecordTemplateForm::DateColumns() const
{
    QList<int> columns;
    for (const QCheckBox* box : DateBoxes) {
        if (box->isChecked())
            columns.append(box->property("tag").toInt());
    }
    return columns;
}
