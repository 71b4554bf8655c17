#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace printing {

// A "Load ... Template" dialog: the templates of a settings file by name. Delete takes a template out of
// the dialog's list; OK writes the list back (only then do deletions reach the file) and copies the
// selected template into the current definition. Cancel forgets the deletions.
class TemplateLoadDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 100;
    static constexpr char DeleteQuestion[] = "Delete Selected Item?";

    QListWidget* TemplateList;
    QPushButton* OkButton;
    QPushButton* DeleteButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;

protected:
    TemplateLoadDlg(const QString& title, const QString& listCaption, QWidget* parent);
    void showNames(const QStringList& names);

    // What the list of the file does; writing throws settings::StreamError.
    virtual void deleteTemplate(int row) = 0;
    virtual void saveTemplates() = 0;
    virtual void useTemplate(int row) = 0;

private:
    void deleteSelected();
    void choose();
};

} // namespace printing
