#pragma once
// Program editors opened from catalog windows the way a user opens them,
// on programs made here byte by byte; keys go to the editor as typed, and
// what a save stored is read from the item itself.

#include "CatalogWindowSupport.h"

#include "items/CTlv4ProgramFile.h"
#include "items/familyc/CTlv5ProgramFile.h"
#include "ui/catalog/CCatalogDoc.h"
#include "ui/docview/CommandIds.h"
#include "ui/docview/FindState.h"
#include "ui/editor/CCalcTextEdit.h"
#include "ui/editor/CTextDoc.h"
#include "ui/editor/CTextView.h"
#include "ui/editor/FindReplace.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

inline std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

// Bytes as "41 0D 42" for readable failures.
inline std::string Hex(const std::string& bytes)
{
    std::string out;
    char buffer[4];
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", c);
        if (!out.empty())
            out += ' ';
        out += buffer;
    }
    return out;
}

// A program of the family named `name` (capital letters) holding `tokens`
// exactly (the end byte added).
inline CTelvaObject* MakeProgram(ItemFamily family, const std::string& name, const std::string& tokens)
{
    if (family == ItemFamily::B) {
        auto* item = new CTlv4ProgramFile;
        int header = item->CreateNew(name, "");
        std::string block = tokens + '\xFF';
        item->SetDataBlock(item->GetFirstBlock(header, 0), reinterpret_cast<const uint8_t*>(block.data()),
                           static_cast<uint32_t>(block.size()));
        item->PutBigEndian(static_cast<uint32_t>(block.size() + 2), item->GetHeader(header) + 6, 4);
        return item;
    }
    auto* item = new CTlv5ProgramFile;
    int header = item->CreateNew(name, "");
    std::string block(CTlv5ProgramFile::kText, '\0');
    block += tokens;
    block.push_back('\0');
    item->SetDataBlock(item->GetFirstBlock(header, 0), reinterpret_cast<const uint8_t*>(block.data()),
                       static_cast<uint32_t>(block.size()));
    item->PutBigEndian(static_cast<uint32_t>(block.size()), item->GetHeader(header) + CTlv5ProgramFile::kCapacity, 4);
    return item;
}

// The tokens of a program entry, without the end byte.
inline std::string ProgramTokens(CTelvaObject* item, int entry = 0)
{
    uint32_t size = 0;
    const uint8_t* block = item->GetDataBlock(item->GetFirstBlock(entry, 0), &size);
    if (!block)
        return std::string();
    std::string bytes(reinterpret_cast<const char*>(block), size);
    if (item->GetFamily() == 4) {
        size_t end = bytes.find('\xFF');
        return end == std::string::npos ? bytes : bytes.substr(0, end);
    }
    if (bytes.size() < CTlv5ProgramFile::kText + 1u)
        return std::string();
    return bytes.substr(CTlv5ProgramFile::kText, bytes.size() - CTlv5ProgramFile::kText - 1);
}

// Characters typed into a widget, one key event each (QTest's key clicks
// take ASCII only).
inline void SendText(QWidget* widget, const QString& text)
{
    for (char32_t c : text.toStdU32String()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

class EditorTest : public CatalogWindowTest {
protected:
    // A new untitled catalog of the family holding the items.
    CCatalogView* CatalogWith(ItemFamily family, std::vector<CTelvaObject*> items)
    {
        CDocumentContent content;
        content.items = ListPtr(new CItemList(items.begin(), items.end()));
        CCatalogView* view =
            ViewOf(Catalogs()->NewDocument(static_cast<int16_t>(family == ItemFamily::B ? 4 : 5), content));
        Settle();
        return view;
    }
    // A new catalog of the family with one program `name` holding
    // `tokens`, its entry opened in an editor.
    CTextView* OpenProgram(ItemFamily family, const std::string& tokens, const std::string& name = "P")
    {
        CCatalogView* catalog = CatalogWith(family, {MakeProgram(family, name, tokens)});
        return OpenEntry(catalog, Q(name));
    }
    // The replace dialog of the active editor (Ctrl+H's command) with an
    // empty search field.
    CFindReplaceDialog* OpenReplaceDialog()
    {
        frame->RouteCommand(kCmdEditReplace);
        Settle();
        auto* dialog = qobject_cast<CFindReplaceDialog*>(app->app->GetFindState().dialog.data());
        if (dialog)
            dialog->FindField()->clear();
        return dialog;
    }
    // Opens the entry line `name` of the catalog window with Enter.
    CTextView* OpenEntry(CCatalogView* view, const QString& name)
    {
        Activate(view);
        UnfoldAll(view);
        ClickName(view, name);
        Key(view, Qt::Key_Return);
        Settle();
        return ActiveEditor();
    }
    CTextView* ActiveEditor() const { return dynamic_cast<CTextView*>(frame->GetActiveView()); }
    static CCalcTextEdit* Edit(CTextView* view) { return view->Editor(); }
    static QString Text(CTextView* view) { return view->Editor()->toPlainText(); }
    static CTextDoc* DocOfEditor(CTextView* view) { return view->GetDocument(); }

    // A key typed into the editor while the main window is active (its
    // accelerators need that).
    void Type(CTextView* view, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        if (QApplication::activeWindow() != frame) {
            frame->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
            Settle(); // the focus moves back into it
        }
        QTest::keyClick(Edit(view), key, modifiers);
    }
    void Type(CTextView* view, char character)
    {
        if (QApplication::activeWindow() != frame) {
            frame->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
            Settle(); // the focus moves back into it
        }
        QTest::keyClick(Edit(view), character);
    }
    // Text typed into the editor, characters of any kind.
    void TypeText(CTextView* view, const QString& text) { SendText(Edit(view), text); }
    // The caret at the start of `line`, then `column` characters right.
    void Caret(CTextView* view, int line, int column)
    {
        Type(view, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < line; ++i)
            Type(view, Qt::Key_Down);
        Type(view, Qt::Key_Home);
        for (int i = 0; i < column; ++i)
            Type(view, Qt::Key_Right);
    }
    void Save(CTextView* view)
    {
        Type(view, Qt::Key_S, Qt::ControlModifier);
        Settle();
    }
};
