#pragma once

#include "THtmlList.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace html {

// "Load Template" / "Save Template": the named HTML projects of "htmls1.dat". Loading copies the selected
// template into the wizard's project (without its description); saving appends a copy of the project under
// the typed name. Deletions reach the file only with OK.
class THtmlTemplateDlg : public QDialog
{
    Q_OBJECT
public:
    enum Mode
    {
        LoadMode,
        SaveMode
    };
    static constexpr char NameMissingMessage[] = "You must enter Template Name!";
    static constexpr char ReplaceQuestion[] = "Template already exists! Do you want to Replace it?";
    static constexpr char DeleteQuestion[] = "Are you sure you want to Delete selected Template?";

    THtmlTemplateDlg(Mode mode, THtmlData& project, const QString& databaseFolder, QWidget* parent = nullptr);

    const THtmlList& templates() const { return m_templates; }

    void deleteSelected();
    void showDetails();
    void confirm();

    QListWidget* TemplateList = nullptr;
    QLineEdit* NameEdit = nullptr;
    QPlainTextEdit* DescriptionEdit = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* DetailsButton = nullptr;
    QPushButton* HelpButton = nullptr;

private:
    void fillList();
    void selectionChanged(int row);

    Mode m_mode;
    THtmlData& m_project;
    QString m_folder;
    THtmlList m_templates;
};

} // namespace html
