// The message boxes of the program: icon, title and Czech buttons.

#include "platform/Messages.h"
#include "ui/app/CQtMessageHandler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Opens real message boxes through an installed handler and answers each from a timer, because the
// call that opens a box returns only once the box is closed. PressWhenShown is therefore called
// first; its lambda runs inside the box's own event loop, copies what is on screen into a Seen and
// clicks one button. The test then compares the returned answer and the copy.
struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Looks at the box once it is up, then presses the button with `press`.
void PressWhenShown(Seen& seen, const QString& press)
{
    // The lambda holds seen by reference, so it must outlive the box, while press is copied. With
    // no message box active it returns and seen stays empty.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == press)
                QTest::mouseClick(button, Qt::LeftButton);
    });
}

} // namespace

TEST(MessageBoxes, CzechButtonsAndAnswers)
{
    CQtMessageHandler handler;
    IMessageHandler* previous = SetMessageHandler(&handler);

    Seen question;
    PressWhenShown(question, "&Ne");
    EXPECT_EQ(AskQuestion(6101, MB_YESNOCANCEL, "LIST1"), IDNO);
    EXPECT_EQ(question.title, "TELVA VX-380");
    EXPECT_EQ(question.text, QString::fromUtf8(FormatMessage(6101, "LIST1").c_str()));
    EXPECT_TRUE(question.text.contains("Přepsat LIST1"));
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.buttons.size(), 3);
    for (const char* text : {"&Ano", "&Ne", "Storno"})
        EXPECT_TRUE(question.buttons.contains(text)) << text;

    Seen error;
    PressWhenShown(error, "OK");
    EXPECT_EQ(ShowError(6034), IDOK);
    EXPECT_EQ(error.icon, QMessageBox::Warning);
    EXPECT_EQ(error.buttons, QStringList{"OK"});
    EXPECT_EQ(error.text, "Nevybraná data");

    Seen info;
    PressWhenShown(info, "Storno");
    EXPECT_EQ(ShowInfo(6042, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(info.icon, QMessageBox::Information);

    // The handler is a local object, so the earlier one goes back before it is destroyed.
    SetMessageHandler(previous);
}
