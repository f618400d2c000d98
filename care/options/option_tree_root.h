#pragma once

#include "care/occurrences/care_event_occurrences.h"
#include "care/options/composite_option.h"

#include <memory>
#include <vector>

// The root of one loaded input template: its options below TopLevelOption, and the data entered
// for the template, one occurrence list per categorization as a rule. Owns both. Never written
// as an element of its own.
class TOptionTreeRoot : public TAbstractOptionItem
{
public:
    explicit TOptionTreeRoot(TAbstractOptionItem *father = nullptr);
    ~TOptionTreeRoot() override;
    QString ClassName() const override { return QStringLiteral("TOptionTreeRoot"); }
    // Raises "Programmer error. Code : kla93091".
    QString GetXmlNodeName() const override;
    std::unique_ptr<TAbstractOptionItem> Create(TAbstractOptionItem *father) const override;

    QString LocalSaveFileName;
    QString TreeDisplayName;

    // Captioned "Start", with the hint "Start node"; its father is the root.
    TCompositeOption *GetTopLevelOption() const { return FTopLevelOption.get(); }
    int32_t SelectionCount() const { return static_cast<int32_t>(FSelections_ObjectList.size()); }
    TCareEventOccurrences *GetSelection(int32_t index) const;
    void AddSelection(std::unique_ptr<TCareEventOccurrences> aSelection);
    // Frees the list when the root holds it; answers whether it did.
    bool RemoveSelection(const TCareEventOccurrences *aSelection);
    // Frees every list and its points.
    void ClearSelections();

    // Joins the lists of one categorization object into its last list: that list's own points
    // first, then those of the earlier lists, nearest first. Answers how many lists were joined
    // in. Lists without points name no categorization and stay as they are.
    int32_t MergeSelections();
    // Frees every point whose selections are not valid, then every list left without points.
    void RemoveInvalidSelections();

private:
    std::vector<std::unique_ptr<TCareEventOccurrences>> FSelections_ObjectList;
    std::unique_ptr<TCompositeOption> FTopLevelOption;
};
