#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "Shell/TileScreens.h"

// Registers a screen for the tiles for the life of a test, as the screen's own subsystem does.
class ScopedTileScreen {
public:
    ScopedTileScreen(QString screenClass, TTileScreen screen) : m_class(std::move(screenClass))
    {
        TileScreens::Register(m_class, std::move(screen));
    }
    // A screen made by the function, owned by the main window.
    ScopedTileScreen(QString screenClass, std::function<QWidget *(QWidget *owner)> make)
        : ScopedTileScreen(std::move(screenClass), TTileScreen{{}, [make](TTileScreenContext &c) { return make(c.mainWindow); }})
    {
    }
    ~ScopedTileScreen() { TileScreens::Unregister(m_class); }
    ScopedTileScreen(const ScopedTileScreen &) = delete;
    ScopedTileScreen &operator=(const ScopedTileScreen &) = delete;

private:
    QString m_class;
};
