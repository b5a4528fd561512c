#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Report/Layout/Expression.h"
#include "Platform/Report/Engine/PreparedPage.h"

namespace Report {

class ReportDataset;

// Turns a layout and its datasets into prepared pages: page headers and footers, the report
// title and summary, data bands over their datasets (with filters), details per master row,
// groups with their conditions, child bands, new pages where a band asks for one or the page is
// full, and the page numbering with its restarts.
class ReportBuilder : public ExpressionContext {
public:
    struct Environment {
        std::function<ReportDataset *(const QString &name)> findDataset;
        std::function<bool(const QString &name, QVariant &value)> variable;
        std::function<void(Component &object)> beforePrint; // may be empty
        QStringList *warnings = nullptr;
        QStringList *problems = nullptr; // what does not print as the layout asks (also warned of)
        QStringList *noRows = nullptr;   // the datasets whose rows the layout prints, but which have none
    };

    ReportBuilder(const Layout &layout, Environment environment);
    ~ReportBuilder() override;
    std::vector<PreparedPage> build();
    // The entries the bands' outline texts gave while building, in the order they printed.
    std::vector<OutlineEntry> takeOutline() { return std::move(m_outline); }

    // ExpressionContext
    QVariant fieldValue(const QString &dataSet, const QString &field) override;
    bool variable(const QString &name, QVariant &value) override;
    QVariant aggregate(const ExpressionNode &node) override;

private:
    struct DataNode;
    struct Aggregate;
    struct Placed;

    void buildPage(const Page &page);
    void buildStructure(const Page &page);
    void runData(DataNode &node);
    void runBands(const Page &page);
    bool rowPasses(DataNode &node);
    bool showBand(const Band *band, bool isBody = true);
    Placed renderBand(const Band *band);
    void renderObject(const LayoutObject &object, Placed &out);
    QString memoText(const MemoObject &memo);
    QVariant objectData(const LayoutObject &object);
    double textHeight(const MemoObject &memo, const QString &text) const;
    static void shiftBelowStretched(const std::vector<const LayoutObject *> &objects, std::vector<PreparedItem> &items);
    void drawingProblem(const QString &text);
    // A dataset the layout prints the rows of, but which has none to print (or none that could
    // be read): the pages show none of its bands.
    void noRowsIn(const DataNode &node, const QString &why);
    void addOutlineEntry(const Band &band, double top);
    void newPage(bool printHeaders = true);
    void finishPage();
    void endPageAt(double contentHeight);
    void printPageFooter();
    void accumulate(const Band *band);
    void resetAggregatesOf(const Band *band);
    std::shared_ptr<Expression> compile(const QString &text, const QString &owner);
    const std::vector<TextPart> &parts(const MemoObject &memo);
    void warn(const QString &text);
    ReportDataset *datasetNamed(const QString &name);
    void collectAggregates(const Page &page);

    const Layout &m_layout;
    Environment m_env;
    const Page *m_page = nullptr;
    std::vector<PreparedPage> m_pages;
    std::vector<OutlineEntry> m_outline;
    PreparedPage *m_current = nullptr;
    double m_y = 0;       // from the top margin
    double m_bottom = 0;  // where the body of the page ends
    bool m_pageHasBody = false;
    bool m_pageHasFill = false;  // the page's own fill and frame are its first item
    bool m_pageFinished = false; // its footer and overlay are placed
    int m_masterRow = -1;
    int m_pageMasterRow = -2;
    int m_pageNumber = 0;
    int m_line = 0;
    bool m_inPageBand = false;

    std::vector<std::unique_ptr<DataNode>> m_roots;
    const Band *m_title = nullptr, *m_summary = nullptr, *m_pageHeader = nullptr, *m_pageFooter = nullptr;
    const Band *m_overlay = nullptr;
    QHash<const Band *, int> m_printed;
    std::vector<const Band *> m_activeHeaders;
    // The headers of the data bands printing now that print again at the top of each new page.
    std::vector<const Band *> m_reprintedDataHeaders;
    std::vector<int> m_runStarts; // page indexes where numbering restarts

    QHash<QString, std::shared_ptr<Expression>> m_compiled;
    QHash<QString, QPointer<ReportDataset>> m_datasetsByName;
    std::map<const MemoObject *, std::vector<TextPart>> m_parts;
    std::map<const ExpressionNode *, std::unique_ptr<Aggregate>> m_aggregates;
    QHash<const Band *, std::vector<Aggregate *>> m_aggregatesOfDataBand;
    QHash<const Band *, std::vector<Aggregate *>> m_aggregatesInBand;
    QSet<QString> m_warned;
};

} // namespace Report
