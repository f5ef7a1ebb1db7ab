/*
 * Builds the modeless dialog that searches and replaces in the program editors, and the functions
 * that open it, repeat its search and insert text into it. The host's CFindState joins them: it
 * holds the open dialog, the command it was opened for and the last text, case setting and
 * direction. A button press copies the fields into that state first and then calls the active text
 * view, which does the searching. OpenFindReplace has to store the new dialog in the state,
 * because SearchAgain and InsertIntoFindField look for it only there.
 */
#include "ui/editor/FindReplace.h"

#include "calctext/CalcCharset.h"
#include "calctext/ModelLine.h"
#include "platform/StringTable.h"
#include "ui/docview/CommandIds.h"
#include "ui/docview/DialogColours.h"
#include "ui/docview/FindState.h"
#include "ui/docview/IDocViewHost.h"
#include "ui/editor/CTextView.h"
#include "ui/editor/EditorFonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

QString Text(int dialog, const char* name)
{
    // The key joins dialog number and name: 1540 and "caption" give "dlg.1540.caption". The byte
    // array is a named variable so that constData() stays valid during the lookup.
    QByteArray key = QString("dlg.%1.%2").arg(dialog).arg(name).toUtf8();
    return QString::fromUtf8(LoadText(key.constData()));
}

// Characters of either line's calculator font, nothing else.
class CCalcCharValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes QLineEdit refuse an edit at once, so one foreign character in a pasted text
    // rejects the whole paste. A character passes when either family has it; line breaks are
    // refused before the families are asked. An empty field is Acceptable.
    State validate(QString& input, int&) const override
    {
        for (char32_t c : input.toStdU32String())
            if (c == '\n' || c == '\r' ||
                (UnicodeToCalcChar(c, kLineFamilyB) < 0 && UnicodeToCalcChar(c, kLineFamilyC) < 0))
                return Invalid;
        return Acceptable;
    }
};

QLineEdit* MakeField(int id, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::number(id));
    // setValidator does not take ownership; the field as parent deletes the validator with itself.
    field->setValidator(new CCalcCharValidator(field));
    field->setMinimumWidth(220);
    return field;
}

QPushButton* MakeButton(int id, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    return button;
}

CFindState* StateOf(IDocViewHost* host)
{
    return host ? &host->GetFindState() : nullptr;
}

} // namespace

CFindReplaceDialog::CFindReplaceDialog(bool replace, IDocViewHost* host, QWidget* parent)
    : QDialog(parent), m_bReplace(replace), m_pHost(host)
{
    const int id = replace ? kReplaceDialog : kFindDialog;
    setObjectName(QString::number(id));
    setWindowTitle(Text(id, "caption"));
    // Closing destroys the dialog instead of hiding it, so Cancel, which calls close(), ends the
    // object as well.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    m_pFind = MakeField(kFindField, this);
    auto* findLabel = new QLabel(Text(id, "what"), this);
    findLabel->setBuddy(m_pFind);
    m_pMatchCase = new QCheckBox(Text(id, "matchcase"), this);
    m_pMatchCase->setObjectName(QString::number(kMatchCase));
    m_pFindNext = MakeButton(kFindNext, Text(id, "findnext"), this);
    // Enter in a text field then starts the search.
    m_pFindNext->setDefault(true);
    QPushButton* cancel = MakeButton(kCancel, Text(id, "cancel"), this);

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_pFind, 0, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pFindNext);
    // Each branch creates its own controls and leaves the other's pointers null: m_pReplace and
    // its two buttons in the find dialog, m_pUp and m_pDown in the replace dialog. The other
    // methods test these pointers to tell which controls exist.
    if (replace) {
        m_pReplace = MakeField(kReplaceField, this);
        auto* withLabel = new QLabel(Text(id, "with"), this);
        withLabel->setBuddy(m_pReplace);
        fields->addWidget(withLabel, 1, 0);
        fields->addWidget(m_pReplace, 1, 1);
        fields->addWidget(m_pMatchCase, 2, 0, 1, 2);
        m_pReplaceButton = MakeButton(kReplace, Text(id, "replace"), this);
        m_pReplaceAll = MakeButton(kReplaceAll, Text(id, "replaceall"), this);
        buttons->addWidget(m_pReplaceButton);
        buttons->addWidget(m_pReplaceAll);
    } else {
        auto* direction = new QGroupBox(Text(id, "direction"), this);
        // Both radio buttons have the group box as parent, which is what makes Qt treat them as
        // exclusive.
        m_pUp = new QRadioButton(Text(id, "up"), direction);
        m_pUp->setObjectName(QString::number(kUp));
        m_pDown = new QRadioButton(Text(id, "down"), direction);
        m_pDown->setObjectName(QString::number(kDown));
        m_pDown->setChecked(true);
        auto* directions = new QHBoxLayout(direction);
        directions->addWidget(m_pUp);
        directions->addWidget(m_pDown);
        auto* below = new QHBoxLayout;
        below->addWidget(m_pMatchCase, 0, Qt::AlignBottom);
        below->addWidget(direction);
        fields->addLayout(below, 1, 0, 1, 2);
    }
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(fields, 1);
    all->addLayout(buttons);
    ApplyDialogColours(this);

    connect(m_pFind, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(m_pFindNext, &QPushButton::clicked, this, [this] { OnFindNext(); });
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    if (replace) {
        connect(m_pReplaceButton, &QPushButton::clicked, this, [this] { OnReplace(); });
        connect(m_pReplaceAll, &QPushButton::clicked, this, [this] { OnReplaceAll(); });
    }
    // The field starts empty and has sent no textChanged yet; without this call the search buttons
    // would start enabled.
    UpdateButtons();
}

CFindReplaceDialog::~CFindReplaceDialog() = default;

QString CFindReplaceDialog::FindText() const
{
    return m_pFind->text();
}

QString CFindReplaceDialog::ReplaceText() const
{
    return m_pReplace ? m_pReplace->text() : QString();
}

bool CFindReplaceDialog::MatchCase() const
{
    return m_pMatchCase->isChecked();
}

bool CFindReplaceDialog::SearchDown() const
{
    // Without a Down button this is the replace dialog, which counts as downwards.
    return !m_pDown || m_pDown->isChecked();
}

void CFindReplaceDialog::SetFindText(const QString& text)
{
    m_pFind->setText(text);
    // With everything selected, the first character typed or inserted replaces the proposed text.
    m_pFind->selectAll();
}

void CFindReplaceDialog::SetMatchCase(bool on)
{
    m_pMatchCase->setChecked(on);
}

void CFindReplaceDialog::SetSearchDown(bool down)
{
    if (m_pDown) {
        // Both calls are needed. Qt does not uncheck the checked button of an exclusive pair, so
        // for down = false the first call changes nothing while Down is checked, and checking Up
        // then clears Down.
        m_pDown->setChecked(down);
        m_pUp->setChecked(!down);
    }
}

void CFindReplaceDialog::SetFieldFont(const QFont& font)
{
    // Call this once per dialog: a second call would save the font set by the first one, and
    // RestoreFieldFonts would then bring that back.
    m_findFont = m_pFind->font();
    m_pFind->setFont(font);
    if (m_pReplace) {
        m_replaceFont = m_pReplace->font();
        m_pReplace->setFont(font);
    }
}

void CFindReplaceDialog::RestoreFieldFonts()
{
    m_pFind->setFont(m_findFont);
    if (m_pReplace)
        m_pReplace->setFont(m_replaceFont);
}

QLineEdit* CFindReplaceDialog::FocusedField() const
{
    // focusWidget() remembers the dialog's last focused child even while another window is active.
    // With a button or check box in focus the answer is the find field.
    if (m_pReplace && focusWidget() == m_pReplace)
        return m_pReplace;
    return m_pFind;
}

void CFindReplaceDialog::UpdateButtons()
{
    // Only the search text counts; the replacement may be empty.
    const bool any = !m_pFind->text().isEmpty();
    m_pFindNext->setEnabled(any);
    if (m_pReplaceButton) {
        m_pReplaceButton->setEnabled(any);
        m_pReplaceAll->setEnabled(any);
    }
}

CTextView* CFindReplaceDialog::Prepare()
{
    // The state is filled before the view is looked up, so the search is remembered for
    // SearchAgain even when no editor is active.
    if (CFindState* state = StateOf(m_pHost)) {
        state->text = FindText();
        state->matchCase = MatchCase();
        state->searchDown = SearchDown();
    }
    return CTextView::ActiveTextView(m_pHost);
}

void CFindReplaceDialog::OnFindNext()
{
    if (CTextView* view = Prepare())
        view->FindText(FindText(), SearchDown(), MatchCase());
}

void CFindReplaceDialog::OnReplace()
{
    // ReplaceNext takes no direction. Prepare still stores SearchDown(), true in this dialog, so a
    // search repeated afterwards runs downwards.
    if (CTextView* view = Prepare())
        view->ReplaceNext(FindText(), ReplaceText(), MatchCase());
}

void CFindReplaceDialog::OnReplaceAll()
{
    if (CTextView* view = Prepare())
        view->ReplaceAll(FindText(), ReplaceText(), MatchCase());
}

// ---------------------------------------------------------------------------

void OpenFindReplace(CTextView& view, int command)
{
    CFindState* state = StateOf(view.Host());
    if (!state)
        return;
    if (state->dialog) {
        // The open dialog keeps its fields; the text now selected in the view is not taken over.
        if (state->command == command) {
            state->dialog->show();
            state->dialog->raise();
            state->dialog->activateWindow();
            return;
        }
        if (auto* other = qobject_cast<CFindReplaceDialog*>(state->dialog.data()))
            other->RestoreFieldFonts();
        // A direct delete removes the old dialog before the new one is built, whereas close()
        // would defer it. Text typed there but never searched for is lost, since only the state
        // carries over.
        delete state->dialog.data();
    }
    QWidget* parent = view.window();
    auto* dialog = new CFindReplaceDialog(command == kCmdEditReplace, view.Host(), parent);
    // The calculator font of the first editor the dialog is made for stays
    // until the program ends.
    if (!state->fieldFont)
        state->fieldFont = std::make_unique<QFont>(MakeCalcFieldFont(dialog->font(), view.Family()));
    dialog->SetFieldFont(*state->fieldFont);
    const QString selected = view.SelectedSearchText();
    dialog->SetFindText(selected.isEmpty() ? state->text : selected);
    dialog->SetMatchCase(state->matchCase);
    // The stored direction is not brought back: after an upward search a new dialog still starts
    // on Down.
    dialog->SetSearchDown(true);
    state->dialog = dialog;
    state->command = command;
    dialog->show();
    dialog->activateWindow();
    dialog->FindField()->setFocus();
}

void SearchAgain(CTextView& view)
{
    CFindState* state = StateOf(view.Host());
    if (!state)
        return;
    // Copying the fields makes edits count that were made since the last button press. An empty
    // field also overwrites the stored text, so nothing is searched, not even after the dialog is
    // closed.
    if (auto* dialog = qobject_cast<CFindReplaceDialog*>(state->dialog.data())) {
        state->text = dialog->FindText();
        state->matchCase = dialog->MatchCase();
        state->searchDown = dialog->SearchDown();
    }
    if (state->text.isEmpty())
        return;
    view.FindText(state->text, state->searchDown, state->matchCase);
}

bool InsertIntoFindField(IDocViewHost* host, const QString& text)
{
    CFindState* state = StateOf(host);
    auto* dialog = state ? qobject_cast<CFindReplaceDialog*>(state->dialog.data()) : nullptr;
    if (!dialog)
        return false;
    // The field is picked before the dialog is activated, so focus changes on activation cannot
    // alter the choice.
    QLineEdit* field = dialog->FocusedField();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    field->setFocus();
    QString line = text;
    // The validator refuses line breaks, and insert() would then drop the whole text; "A\r\nB"
    // goes in as "AB". insert() replaces a selection. The result true means that a dialog was
    // open, not that the validator accepted the text.
    line.remove('\r').remove('\n');
    field->insert(line);
    return true;
}
