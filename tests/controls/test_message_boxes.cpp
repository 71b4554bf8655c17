#include "controls/MessageBoxes.h"
#include "HelpRequests.h"
#include "NextModal.h"

#include <functional>
#include <gtest/gtest.h>
#include <QMessageBox>
#include <QTest>

namespace {

// Shows a box through the helper and presses Escape once it is up; true when the box went away then.
bool escapeCloses(const std::function<void()>& showBox)
{
    bool closed = false;
    QTimer* pressEscape = onNextModal<QMessageBox>([&closed](QMessageBox* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        closed = !box->isVisible();
        // A box that stays is closed the hard way, so that the test goes on.
        if (!closed)
            box->done(QMessageBox::Ok);
    });
    showBox();
    delete pressEscape;
    return closed;
}

} // namespace

TEST(MessageBoxes, EscapeClosesEveryBoxAlsoWithAHelpButton)
{
    const HelpRequests help;
    struct Case
    {
        const char* kind;
        std::function<void(int)> show;
    };
    const Case cases[] = {
        {"error",
         [](int context) { messages::error(nullptr, QStringLiteral("Corrupt Memo Field!!!"), context); }},
        {"warning", [](int context) { messages::warning(nullptr, QStringLiteral("Careful"), context); }},
        {"information", [](int context) { messages::information(nullptr, QStringLiteral("Done"), context); }},
    };
    for (const Case& box : cases) {
        for (int context : {0, 62})
            EXPECT_TRUE(escapeCloses([&] { box.show(context); })) << box.kind << " help " << context;
    }
    EXPECT_TRUE(help.contexts().isEmpty());
}

TEST(MessageBoxes, EscapeAnswersNo)
{
    for (int context : {0, 130}) {
        bool answer = true;
        EXPECT_TRUE(
            escapeCloses([&] { answer = messages::askYesNo(nullptr, QStringLiteral("Sure?"), context); }));
        EXPECT_FALSE(answer) << context;
    }
}
