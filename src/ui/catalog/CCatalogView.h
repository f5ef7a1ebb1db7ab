#pragma once
// The view of a catalog document: list box 11000 with one line per item
// and, below an unfolded item, per child or entry (the core outline), the
// names in the calculator's characters. Commands: cut, copy, paste,
// delete, select all, delete file, new item, open item, send; Enter and a double
// click open or unfold. Selected lines are dragged to other catalog windows.
// The lines show names with the calculator's glyphs (ShownName).

#include "catalog/CCatalogOutline.h"
#include "ui/docview/CRkView.h"

#include <QString>

#include <vector>

class CCatalogDoc;
class CCatalogListBox;
class CRkMultiDocTemplate;

class CCatalogView : public CRkView {
    Q_OBJECT
public:
    explicit CCatalogView(CCatalogDoc* document);
    ~CCatalogView() override;

    CCatalogDoc* GetDocument() const;
    CCatalogListBox* ListBox() const { return m_pList; }
    const CCatalogOutline& Outline() const { return m_outline; }
    // The text line `index` shows (calculator characters as Unicode).
    QString LineText(size_t index) const;

    void OnInitialUpdate() override;
    void OnUpdate(CRkView* sender, long hint, void* hintObject) override;
    void OnActivateView(bool activate) override;

    // The commands.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditClear();
    void OnEditSelectAll();
    void OnItemNew();
    // Enter, double click and Open item: leaves open in the editor, then
    // every selected folded line unfolds and every unfolded line folds.
    void OnItemOpen();
    // Export to CSV: copies of the selection, in the SYMBOLA RK form.
    void OnFileExportCsv();
    // Send: after 6100 the editors store their texts and copies of the
    // selection go to the calculator of the current model line, converted
    // to its line after 6302 when the document is of the other one.
    void OnSend();

    bool HasSelection() const;
    // No editor of the document is open (the editing commands need that).
    bool NoEditor() const;

    // A drag between catalog windows. The source fills the drag list with
    // copies of its selection (the number of selection records, 0 when it
    // could not); the window under the cursor is asked whether it takes
    // the drop (the source always says yes to itself), then to take it:
    // true only when everything dropped went in, so a move deletes the
    // selection from the source only then. The source itself takes nothing.
    size_t StartDrag();
    bool CanTakeDrop(const CCatalogView* source) const;
    bool TakeDrop(CCatalogView* source);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RegisterCommands();
    // The copy list becomes copies of the selection; false (the list as it
    // was) when they could not be made.
    bool CopySelectionToCopyList();
    // Shows the outline's lines (and selection, top line) in the list box.
    void FillList();
    void ShowSelection();
    void TakeSelectionFromList();
    int LineCode() const;

    CCatalogListBox* m_pList;
    CCatalogOutline m_outline;
    CRkMultiDocTemplate* m_pTemplate;
    bool m_bFilling = false;
};
