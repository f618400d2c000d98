#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TSerieObject;

// The series of a plot in drawing and caption order. The list owns them; a series leaves it
// through Take, which hands it back.
class TSerieList
{
public:
    TSerieList();
    ~TSerieList();
    TSerieList(const TSerieList &) = delete;
    TSerieList &operator=(const TSerieList &) = delete;

    int32_t SerieCount() const { return static_cast<int32_t>(FList.size()); }
    // nullptr outside the list.
    TSerieObject *Get(int32_t Index) const;
    int32_t IndexOf(const TSerieObject *Serie) const;
    bool Contains(const TSerieObject *Serie) const { return IndexOf(Serie) >= 0; }
    // The series in order, not owned.
    std::vector<TSerieObject *> Items() const;

    void Add(std::unique_ptr<TSerieObject> Serie);
    // nullptr when the series is not in the list.
    std::unique_ptr<TSerieObject> Take(const TSerieObject *Serie);
    // Both indexes must lie in the list.
    void Move(int32_t CurrentIndex, int32_t NewIndex);
    // Unstable, as the plot's caption sort is.
    void Sort(const std::function<bool(const TSerieObject &, const TSerieObject &)> &Less);

private:
    std::vector<std::unique_ptr<TSerieObject>> FList;
};
