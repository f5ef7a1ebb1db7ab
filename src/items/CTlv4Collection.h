#pragma once
// Groups of family B items. A group holds no headers; its items are its
// children. A catalog list holds at most one group of each class (groups
// are the same item by class alone), and everything that belongs to that
// group merges into it.

#include "items/CTelvaObject4.h"

class CTlv4Collection : public CTelvaObject4 {
public:
    const char* GetClassName() const override { return "CTlv4Collection"; }
    CTelvaObject* NewInstance() const override { return new CTlv4Collection; }

    int GetEntryCount() override { return 0; }
    CTelvaObject* WrapForCatalog() override { return this; }
    // A group's children merge into this group's children; a leaf is
    // merged in as a child. Every child gets this group as its parent.
    bool TakeContents(CTelvaObject* source, bool consume) override;
};

// "Y=Data": functions, graph factors, table ranges, the view window of
// the graph screen.
class CTlv4DrawData : public CTlv4Collection {
public:
    const char* GetClassName() const override { return "CTlv4DrawData"; }
    CTelvaObject* NewInstance() const override { return new CTlv4DrawData; }
    std::string GetDisplayName() override { return "Y=Data"; }
};

// "Equation": polynomial and simultaneous equations.
class CTlv4Equation : public CTlv4Collection {
public:
    const char* GetClassName() const override { return "CTlv4Equation"; }
    CTelvaObject* NewInstance() const override { return new CTlv4Equation; }
    std::string GetDisplayName() override { return "Equation"; }
};

// "List File": lists that carry a list file (group) name.
class CTlv4ListFile : public CTlv4Collection {
public:
    const char* GetClassName() const override { return "CTlv4ListFile"; }
    CTelvaObject* NewInstance() const override { return new CTlv4ListFile; }
    std::string GetDisplayName() override { return "List File"; }
};

// "V-Window": view windows other than the graph screen's.
class CTlv4ViewWindowAll : public CTlv4Collection {
public:
    const char* GetClassName() const override { return "CTlv4ViewWindowAll"; }
    CTelvaObject* NewInstance() const override { return new CTlv4ViewWindowAll; }
    std::string GetDisplayName() override { return "V-Window"; }
};
