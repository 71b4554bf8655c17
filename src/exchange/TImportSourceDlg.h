#pragma once

#include "TextLayout.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Import Source" / "Export Target": which kind of file an import reads or an export writes.
class TImportSourceDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TImportSourceDlg(QWidget* parent = nullptr);

    // The captions of an export: "Export Target", "Export To:".
    void setForExport();
    exchange::FileKind fileKind() const;
    void setFileKind(exchange::FileKind kind);

    QGroupBox* SourceGroup;
    QRadioButton* TextButton;
    QRadioButton* DbfButton;
    QRadioButton* CsvButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    QButtonGroup* m_kinds;
};
