#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>

#include "support/Display/RunOnX.h"

class QWidget;

// Whether a window is whole on a screen of a given size, as the user sees it: each fault named
// by the widget's object name (its class where it has none) and the text it shows.
//   cut        a caption or value wider than its widget: labels, buttons, check boxes, line
//              edits (and so spin boxes and date fields, a blank date field measured with the
//              widest day of its format), combo boxes, group-box titles, tab
//              texts, header sections, the values of a table's or tree's rows in view (each
//              against its column; a long text the list shortens, whole in its tool tip,
//              passes, but not a record's ID, "Material ID", on a screen of 1366 x 768 or
//              more), tiles (the caption, and the hint why a tile cannot open,
//              which is not to run into it), and any text the program itself shortened with
//              "…" (but for one shortened in its middle whose tool tip gives it whole, as a
//              long path is shown); a chart's name or value it shortened to "..." (but for a
//              name that keeps four letters and reads whole in its tool tip); a gauge
//              (the live weight) shown only in part, whether the panels around it or a page
//              scrolled over it cut it, or smaller than its least; and a caption, a field, a
//              button, a group's title, a tab or a list's headings of a page's content that the
//              edge of the page's view crosses, shown in part (one wholly scrolled out of view
//              is reached by scrolling, as content is); a window's title, with the program's
//              name the window manager shows after it, wider than the window's title bar; and a
//              summary (pivot) whose first column of amounts lies beyond its width, behind its
//              invoices' columns; a list whose columns share its width (a day's totals) with a
//              column that ends past the part of the list in sight, or that scrolls sideways
//              while its scroll bar lies out of sight (below the page's view or the window)
//   broken     an inspector's caption broken over lines where on one line it would leave its
//              value three fifths of the inspector; a chart's name broken over lines inside a
//              word ("CRUSHE" over "D")
//   overlap    a text a chart draws (a bar's quantity, a step of its axis, a slice's name) over
//              another
//   off screen a button (or tab) not wholly on the screen
//   hidden     a button (or tab) not wholly inside its window's visible area: clipped by the
//              widgets around it, except where a page scrolls its content up and down; or a
//              tool bar's button left behind the bar's extension arrow
//   under scroll bar
//              a button (or its menu's arrow) that a scroll bar stands over: one reaching past
//              the side of a page's view under the page's bar, or under the bar of a panel laid
//              over it (a list's own buttons in its rows scroll with its data and are not looked at)
//   scrolled away
//              one of the screen's or dialog's own buttons (a button box's, a tool bar's, the
//              navigation bar's items, a list's navigator's, a wizard's, the date filter's
//              Refresh, a page's row of buttons: a Ui::PageButtonRow, or any row of buttons
//              alone at the foot of a page an area scrolls) that a page scrolling up and down shows only in part or not at all:
//              content may scroll, the buttons that work on it may not
//   scroll bar a sideways scroll bar on a page (an item view's or text box's own bars are its
//              data's and allowed, as are those over a drawn surface such as a picture or a
//              report page; content may scroll up and down)
//   blank      a plain button that shows neither a caption nor a picture (one missing from its
//              list): an empty square that says nothing of what it does
//   too large  a window whose frame is larger than the screen's room (less its panels); for a
//              window the window manager maximised, one that shows anything beyond that room
//   words      a caption (the window's title, a label, a button, a group, a tab, a column's
//              heading, a tile) with a double space or a known misspelling, and a field's
//              caption in lower case among capitalised ones; a window titled by a bare verb
//              ("Export") that names nothing it works on (CaptionWords.h)
// Only widgets shown are looked at. The screen is the rectangle of the screen in global
// coordinates (QRect(0, 0, 1024, 600)); the window is looked at where it stands.
QStringList WindowFitFaults(const QWidget *window, const QRect &screen);

// Carries out the layouts asked for and not yet done. A text changed by the last event handled
// asks for one, which Qt carries out before the next paint: a look measures the window as that
// paint shows it, not at the size of the words it had before.
void SettlePendingLayouts();

// Every top-level window shown, looked at as above, each fault led by the window's title.
QStringList ShownWindowsFitFaults(const QRect &screen);

// The screen sizes every window is to fit: a small notebook and a common office monitor.
inline const QSize SmallScreen(1024, 600);
inline const QSize OfficeScreen(1366, 768);

// The size of the screen the test program runs on.
QSize ScreenSize();

// Runs the current test once more, in a child process of this test program, on an X server of
// its own with a screen of the given size and a window manager (openbox), so that windows get
// their frames and places as on a site's desktop. A test calls it when ScreenSize() is another
// and checks the result; on the right screen it does its work instead.
using ScreenSizeRun = OnXRun;
ScreenSizeRun RunCurrentTestOnScreen(QSize screen);
