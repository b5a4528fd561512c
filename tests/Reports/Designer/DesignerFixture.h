/*
 * Gives tests an open designer window and the means to work it. openDesigner has to run first: it
 * fills the path, the original bytes, the window and the canvas that the other helpers and the
 * tests use. object finds a layout object by name in the open document, and trigger fires one of
 * the window's actions.
 */
#pragma once

#include <QAction>
#include <QFile>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

#include "../ReportFixture.h"
#include "Platform/Report/Designer/DesignerCanvas.h"
#include "Platform/Report/Designer/DesignerDocument.h"
#include "Platform/Report/Designer/LayoutDesigner.h"

inline QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The designer on a copy of the shipped ticket layout at the size of a small laptop screen,
// opened on the given report (or none).
class DesignerFixture : public ReportFixture {
protected:
    void openDesigner(Report::ReportEngine *engine)
    {
        layoutFile = dir.filePath(QStringLiteral("ticket.fr3"));
        ASSERT_TRUE(QFile::copy(ShippedLayout(QStringLiteral("default_ticket-2025.fr3")), layoutFile));
        // QFile::copy carries over the source's permissions, so a read-only source would make the
        // saves under test fail.
        QFile::setPermissions(layoutFile, QFile::ReadOwner | QFile::WriteOwner);
        // Read before the designer opens the file, so later comparisons are against bytes it has
        // not touched.
        original = ReadWholeFile(layoutFile);
        designer = std::make_unique<Report::LayoutDesigner>(layoutFile, engine);
        designer->resize(1366, 768);
        designer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(designer.get()));
        canvas = designer->currentCanvas();
        ASSERT_NE(canvas, nullptr);
    }

    Report::LayoutObject &object(const QString &name)
    {
        auto *o = dynamic_cast<Report::LayoutObject *>(designer->document().layout().findComponent(name));
        EXPECT_NE(o, nullptr) << name.toStdString();
        return *o;
    }

    void trigger(const char *action)
    {
        auto *a = designer->findChild<QAction *>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        // A disabled QAction ignores trigger(), so without this check the step would silently do
        // nothing.
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }

    QString layoutFile;
    QByteArray original;
    std::unique_ptr<Report::LayoutDesigner> designer;
    Report::DesignerCanvas *canvas = nullptr;
};
