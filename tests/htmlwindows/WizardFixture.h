/*
 * Provides a fixture for wizard tests: a database folder holding three stamp records, and a
 * factory for the wizard over its browse table. Message boxes are answered Yes unless a test
 * changes the answer, and file dialogs take the answers a test sets. Paths the wizard would open
 * in a browser are collected in opened instead. Helper methods drive list and combo controls the
 * way a user's choice would, including the activated signal that a change made in code does not
 * send.
 */
#pragma once

#include "AnsweredBoxes.h"
#include "html/THtmlWizard.h"
#include "ModalAnswers.h"
#include "SiteFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

// A catalog of stamps in a database folder, and the wizard over its table; message boxes are answered
// Yes (or as a test sets), file dialogs as a test sets, and main pages "opened in the browser" are noted.
struct WizardTest : public ::testing::Test
{
    WizardTest()
    {
        f.db.session.captions = f.captions;
        f.add({.description = QStringLiteral("Harbour lighthouse"),
               .country = QStringLiteral("Canada"),
               .condition = QStringLiteral("Mint"),
               .cost = 1.25,
               .issued = QDate(1962, 5, 1),
               .picture = QSize(24, 16),
               .link = QStringLiteral("www.example.org")});
        f.add({.description = QStringLiteral("Maple <leaf> & crown"),
               .country = QStringLiteral("Canada"),
               .condition = QStringLiteral("Used"),
               .cost = 2.5});
        f.add({.description = QStringLiteral("Kiwi"), .country = QStringLiteral("New Zealand"), .cost = 0.5});
    }
    // ViewInBrowser is static, so it is reset after each test to keep one test's setting from
    // reaching the next.
    ~WizardTest() override { html::THtmlWizard::ViewInBrowser = false; }

    std::unique_ptr<html::THtmlWizard> open()
    {
        auto wizard = std::make_unique<html::THtmlWizard>(f.db.folder->browseTable(), f.db.session, f.scope);
        // Paths are recorded instead of opened, and there is no delay before opening.
        wizard->openInBrowser = [this](const QString& path) { opened.append(path); };
        wizard->browserDelayMs = 0;
        return wizard;
    }
    // Closes the wizard as "&Close" does; the project goes to "html1.dat".
    static void close(std::unique_ptr<html::THtmlWizard>& wizard)
    {
        wizard->CloseButton->click();
        wizard.reset();
    }
    static QStringList items(const QListWidget* list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    }
    // setCurrentIndex does not emit activated, so the signal is emitted by hand. The ASSERT
    // returns only from this helper, not from the test.
    static void choose(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    static void chooseType(html::THtmlWizard& wizard, int type)
    {
        wizard.ReportTypeGroup->button(type)->click();
    }
    static void selectAll(QListWidget* list, const QString& text)
    {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.first());
    }

    SiteFixture f;
    ModalWatcher boxes{QMessageBox::Yes};
    ModalAnswers files;
    QStringList opened;
};
