/*
 * Copies the parts of a layout and looks them up in its tree of pages, bands and objects.
 * OwnedParts calls the CopyOf overloads when it is copied, so copying a Layout or a Page recurses
 * down to the objects. The lookups return raw pointers that the layout still owns, valid only
 * while the part stays in it.
 */
#include "Platform/Report/Layout/Layout.h"

#include <algorithm>

namespace Report {

const FrameLine &Frame::line(Side side) const
{
    switch (side) {
    case Left: return left;
    case Right: return right;
    case Top: return top;
    case Bottom: break;
    }
    // Also reached by a combined value such as Left | Top (5), which matches no case.
    return bottom;
}

FrameLine &Frame::line(Side side)
{
    // Casting const away is sound because this overload runs only on a non-const Frame.
    return const_cast<FrameLine &>(static_cast<const Frame *>(this)->line(side));
}

std::unique_ptr<LayoutObject> CopyOf(const LayoutObject &object)
{
    // The casts rely on the kind set by each constructor; a subclass without a case here would be
    // sliced to a plain LayoutObject.
    switch (object.kind()) {
    case ComponentKind::Memo: return std::make_unique<MemoObject>(static_cast<const MemoObject &>(object));
    case ComponentKind::Picture: return std::make_unique<PictureObject>(static_cast<const PictureObject &>(object));
    case ComponentKind::Line: return std::make_unique<LineObject>(static_cast<const LineObject &>(object));
    case ComponentKind::Shape: return std::make_unique<ShapeObject>(static_cast<const ShapeObject &>(object));
    case ComponentKind::Barcode: return std::make_unique<BarcodeObject>(static_cast<const BarcodeObject &>(object));
    case ComponentKind::Subreport: return std::make_unique<SubreportObject>(static_cast<const SubreportObject &>(object));
    case ComponentKind::Page:
    case ComponentKind::Band: break;
    }
    return std::make_unique<LayoutObject>(object);
}

std::unique_ptr<Band> CopyOf(const Band &band)
{
    return std::make_unique<Band>(band);
}

std::unique_ptr<Page> CopyOf(const Page &page)
{
    return std::make_unique<Page>(page);
}

bool Band::isDataBand() const
{
    return bandKind == BandKind::MasterData || bandKind == BandKind::DetailData
        || bandKind == BandKind::SubdetailData;
}

void Page::setOrientation(Orientation value)
{
    // Without this a repeated call would swap back: 210 x 297 becomes 297 x 210 once, then stays.
    if (value == orientation)
        return;
    orientation = value;
    std::swap(paperWidth, paperHeight);
}

std::vector<Band *> Page::bandsInOrder() const
{
    std::vector<Band *> list;
    for (const auto &band : bands)
        list.push_back(band.get());
    // Stable, so bands with equal tops keep their stored order; only the pointers move.
    std::stable_sort(list.begin(), list.end(), [](Band *a, Band *b) { return a->top < b->top; });
    return list;
}

Component *Layout::findComponent(const QString &name) const
{
    // The first match wins, a page before its bands and a band before its objects.
    auto same = [&](const Component &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; };
    for (const auto &page : pages) {
        if (same(*page))
            return page.get();
        for (const auto &band : page->bands) {
            if (same(*band))
                return band.get();
            for (const auto &object : band->objects)
                if (same(*object))
                    return object.get();
        }
    }
    return nullptr;
}

Page *Layout::findPage(const QString &name) const
{
    for (const auto &page : pages)
        if (page->name.compare(name, Qt::CaseInsensitive) == 0)
            return page.get();
    return nullptr;
}

std::vector<Page *> Layout::reportPages() const
{
    std::vector<Page *> list;
    for (const auto &page : pages)
        if (!page->dataPage)
            list.push_back(page.get());
    return list;
}

Band *Layout::findBand(const QString &name) const
{
    // Compares bands alone, so a page or object of the same name cannot hide one.
    for (const auto &page : pages)
        for (const auto &band : page->bands)
            if (band->name.compare(name, Qt::CaseInsensitive) == 0)
                return band.get();
    return nullptr;
}

} // namespace Report
