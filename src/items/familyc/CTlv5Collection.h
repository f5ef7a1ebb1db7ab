#pragma once
// Collections of the SYMBOLA RK line: items without headers of their own
// whose members are their children. All collections of one class are the
// same item, so a catalog holds one collection per class; a member knows
// its collection as its parent.

#include "items/familyc/CTelvaObject5.h"

class CTlv5Collection : public CTelvaObject5 {
public:
    const char* GetClassName() const override { return "CTlv5Collection"; }
    CTelvaObject* NewInstance() const override;

    int GetEntryCount() override { return 0; }
    // An empty collection of the same class with a copy of the members.
    CTelvaObject* Duplicate(const int16_t* headers = nullptr, int count = 0) override;
    // A collection source gives its members (merged one by one, copied
    // without consume; with consume the emptied source is destroyed); any
    // other item becomes a member. On failure the source keeps what was not
    // taken and stays with the caller.
    bool TakeContents(CTelvaObject* source, bool consume) override;
};

// "List File": the lists of list files.
class CTlv5ListFile : public CTlv5Collection {
public:
    const char* GetClassName() const override { return "CTlv5ListFile"; }
    CTelvaObject* NewInstance() const override;
    std::string GetDisplayName() override { return "List File"; }
};

// "Y=Data": graph data (view windows and functions of "Y=Data", graph
// factors, table and recursion ranges, specials).
class CTlv5DrawData : public CTlv5Collection {
public:
    const char* GetClassName() const override { return "CTlv5DrawData"; }
    CTelvaObject* NewInstance() const override;
    std::string GetDisplayName() override { return "Y=Data"; }
};

// "Function": graph and recursion functions outside "Y=Data".
class CTlv5Function : public CTlv5Collection {
public:
    const char* GetClassName() const override { return "CTlv5Function"; }
    CTelvaObject* NewInstance() const override;
    std::string GetDisplayName() override { return "Function"; }
};

// "Algebra": the algebra answer, equation and replay memories; its view
// shows every member.
class CTlv5AlgebraCollection : public CTlv5Collection {
public:
    const char* GetClassName() const override { return "CTlv5AlgebraCollection"; }
    CTelvaObject* NewInstance() const override;
    std::string GetDisplayName() override { return "Algebra"; }
    bool CanOpenEntry(int, int, int) override { return false; }
    void ShowInEditor(IEditBuffer* edit, int header) override;
};

// "DynaMem": dynamic memories and dynamic graph memories.
class CTlv5DynaMemCollection : public CTlv5Collection {
public:
    const char* GetClassName() const override { return "CTlv5DynaMemCollection"; }
    CTelvaObject* NewInstance() const override;
    std::string GetDisplayName() override { return "DynaMem"; }
    bool CanOpenEntry(int, int, int) override { return false; }
};
