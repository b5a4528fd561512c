#pragma once

#include <QWidget>
#include <vector>

#include "Platform/Report/Engine/PreparedPage.h"

namespace Report {

// The prepared pages at a zoom factor, one below the other with a gap between them: the canvas
// of the preview control's scroll area.
class PreviewPages : public QWidget {
public:
    static constexpr int Gap = 12;
    PreviewPages(const std::vector<PreparedPage> &pages, QWidget *parent);

    double zoom() const { return m_zoom; }
    // Lays the canvas out again for the factor (and for pages prepared anew).
    void setZoom(double zoom);
    int pageTop(int index) const;
    int pageAt(int y) const;
    // The page's paper at the factor 1.0, in pixels.
    static QSizeF paperPixels(const PreparedPage &page);
    // The pages' owner is going: the canvas shows none from now on.
    void detach();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize pageSize(const PreparedPage &page) const;
    const std::vector<PreparedPage> *m_pages;
    double m_zoom = 1.0;
};

// A page drawn small, for the thumbnails.
QImage PageThumbnail(const PreparedPage &page, int width);

} // namespace Report
