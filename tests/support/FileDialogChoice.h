#pragma once

#include <QFileDialog>
#include <QLineEdit>

// Chooses a file or folder in an open file dialog as a user does, by typing its path into the name box,
// and accepts the dialog. selectFile() leaves that box alone while it has the focus, and a dialog that has
// become active by then accepts nothing and stays open.
inline void chooseInFileDialog(QFileDialog* dialog, const QString& path)
{
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    else
        dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog, public in QDialog
}
