# Precompiled headers: nearly every unit includes Qt's core classes and the standard library, and
# half of them the widgets and the SQL classes. Parsed once per library instead of in every unit,
# they take about half of each unit's compile time away (a first build on 8 cores: see
# scripts/run). A precompiled header would let a file that forgot an include compile, so the
# build must also pass with VENDREL_PRECOMPILED_HEADERS=OFF.
# Under a compiler cache they are off unless asked for: ccache does not cache a unit that uses
# one (not without sloppiness settings), and the header differs per build folder, so the shared
# cache's hits across work trees would be lost.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(vendrel_precompiled_default OFF)
else()
  set(vendrel_precompiled_default ON)
endif()
option(VENDREL_PRECOMPILED_HEADERS "Compile the common Qt and standard headers once per library"
  ${vendrel_precompiled_default})

set(VENDREL_PRECOMPILED_PROGRAM_HEADERS
  <algorithm> <functional> <map> <memory> <optional> <string> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QLocale> <QMetaType>
  <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList> <QTimer> <QVariant>
  <QSqlDatabase> <QSqlDriver> <QSqlError> <QSqlQuery>
  <QAction> <QColor> <QIcon> <QImage> <QPainter>
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHBoxLayout> <QHeaderView> <QLabel>
  <QLineEdit> <QMenu> <QPushButton> <QTableView> <QToolButton> <QVBoxLayout> <QWidget>)
# The test programs add the test framework and what most tests use besides. Not QTest: its
# headers read QT_TESTCASE_BUILDDIR, which names each test program's own folder.
set(VENDREL_PRECOMPILED_TEST_HEADERS ${VENDREL_PRECOMPILED_PROGRAM_HEADERS}
  <gtest/gtest.h> <QTemporaryDir>)

# vendrel_precompile_headers(target PROGRAM|TEST): the target's units (all C++) get the
# precompiled header of that list, built for the target's own flags.
function(vendrel_precompile_headers target kind)
  if(VENDREL_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${VENDREL_PRECOMPILED_${kind}_HEADERS})
  endif()
endfunction()

# vendrel_reuse_precompiled_headers(target from): the target's units use the header compiled for
# `from`, whose flags they share (the test programs use vendrel_test_precompiled_headers').
function(vendrel_reuse_precompiled_headers target from)
  if(VENDREL_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
