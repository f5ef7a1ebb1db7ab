#pragma once
// The progress window of a transfer (3002): the transfer's text with the
// names of the items in the calculator's characters (10201), the bar with
// its percentage or the bare count (10200) and "Storno" (2).
//
// It is the transfer's progress: the link pumps it every pass of every
// wait, and the pump lets the program handle its events, so every window
// repaints. It is application-modal and only shown: the transfer's own
// loop is the one that runs, and no other window takes input meanwhile
// (the main window itself is never disabled, which would disable this
// child window too). "Storno", Escape and the window's close button only
// set the cancel flag; the next pump reports it and the link ends the
// transfer silently.

#include "platform/Progress.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

class CProgressDialog : public QDialog, public IProgress {
    Q_OBJECT
public:
    // What the bar shows for a range and a position: the percentage
    // (0-100, computed in 64 bits), or the bare position when the range
    // is empty and the position is not 0.
    struct Figure {
        bool count;
        int64_t value;
    };
    static Figure FigureOf(int64_t low, int64_t high, int64_t position);

    // Centred over `owner` (its window), which it stays above.
    explicit CProgressDialog(QWidget* owner);
    ~CProgressDialog() override;

    void SetRange(uint32_t low, uint32_t high) override;
    void SetPosition(uint32_t position) override;
    void SetText(const std::string& text) override;
    void SetCountForm(ProgressCount form) override { m_form = form; }
    void SetNameFamily(ItemFamily family) override;
    bool Pump() override;

    // "Storno": the window stays; the next pump cancels.
    void Cancel();
    bool IsCancelled() const { return m_cancelled; }

    int64_t RangeLow() const { return m_low; }
    int64_t RangeHigh() const { return m_high; }
    int64_t Position() const { return m_position; }
    ProgressCount CountForm() const { return m_form; }
    ItemFamily NameFamily() const { return m_nameFamily; }
    // The text of 10201 as shown, and that of the bar.
    QString Text() const;
    QString BarText() const;
    Figure Shown() const { return m_shown; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Brings the bar up to date; unless forced only when its figure changed.
    void DrawProgress(bool forced);
    void ShowText();

    class CBar;
    QLabel* m_pMessage;
    CBar* m_pBar;
    QPushButton* m_pCancel;
    int64_t m_low = 0;
    int64_t m_high = 0;
    int64_t m_position = 0;
    Figure m_shown {false, -1};
    ProgressCount m_form = ProgressCount::Bytes;
    ItemFamily m_nameFamily = ItemFamily::C;
    // The transfer's text (its first line the program's, the others
    // display text of the name family), once it gave one.
    std::string m_text;
    bool m_hasText = false;
    bool m_cancelled = false;
};
