#pragma once

#include <QList>
#include <QString>

namespace Data {
class Dataset;
class Query;
} // namespace Data

// Pick lists read again whole in one go beside the window (one session, one progress window
// saying `text`, ReadBesideTheWindow), each taken in place of its rows as its refresh takes them:
// after a store another computer may hold their tables, and the window must not wait on it. A
// list edited meanwhile, or gone, keeps its rows, as does a detail list whose master moved
// meanwhile (it read its new master's rows itself); one the program's connection cannot read beside
// (ReadsGoBeside), or that is no query, is refreshed as it stands; one not open is left. False,
// the lists as they were, when Cancel was pressed; what a read raised is raised.
bool RefreshListsBesideTheWindow(const QList<Data::Dataset *> &lists, const QString &text);

// The query opened on rows read beside the window (ReadBesideTheWindow, its progress window after
// showAfterMs; a station shows none) once its before-open handlers ran, its open handlers run as
// usual; where its connection cannot read beside (ReadsGoBeside), or where it takes changes (not
// read-only), opened as it stands. Rows read ahead for its statement (TReadsAhead) are taken
// without reading again. Cancel raises Data::AbortError; what the read raised is raised.
void OpenBesideTheWindow(Data::Query &query, const QString &text, int showAfterMs = 500);

// The same for a query whose rows are only read (copied, looked through, changed in its cache and
// never sent), whatever its update options allow, and for a screen's first read of a list
// (TFirstListReads), which is read once: opened on rows read beside the window wherever its
// connection can read beside, its fields made from that read of its own statement.
void OpenReadRowsBesideTheWindow(Data::Query &query, const QString &text, int showAfterMs = 500);

// Makes every detail list whose master moves read its rows for the master's new row beside the
// window (ReadBesideTheWindow; its progress window after half a second, with Cancel, which leaves
// the list empty): scrolling a master list with the keyboard keeps the window answering while
// another computer holds a detail table. The window's events run during such a read, so the
// master may move again meanwhile: the read for the row it stands on when the reads are over is
// the one the list keeps. Where the connection cannot read beside (ReadsGoBeside) the list reads
// as it stands.
void InstallDetailReadsBesideTheWindow();
// A station's list (nobody stands there to press Cancel): its rows for its master's new row are
// read beside the window without a progress window, the wait ending with the lock wait.
void ReadDetailsWithoutProgressWindow(Data::Query &detail);
// Makes a record a printed page reads that nobody opened for it (a ticket's customer, material or
// unit) open on rows read beside the window (OpenBesideTheWindow, its progress window after half
// a second): another computer may hold its table just then. Where the connection cannot read
// beside (ReadsGoBeside) the record opens as it stands.
void InstallFirstReadsBesideTheWindow();
