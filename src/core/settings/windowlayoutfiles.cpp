/*
 * Stores the main window's layout in two ini files. Toolbar records go to per-toolbar sections of
 * a file that is merged on save. Docked windows go to a file that is rebuilt whole each time. All
 * text is stored as CP932 bytes. The shared IntKeys, DockBoundsKeys and BoolKeys tables give
 * dockingBytes and readDocking one list of key names and members. Zero integers and true booleans
 * are left out on writing and restored as defaults on reading. readToolbar reads a section back
 * only when it carries the expected Rev. Both files are saved through AtomicSaveFile.
 */
#include "core/settings/windowlayoutfiles.h"

#include "core/settings/inivalue.h"
#include "core/system/atomicsavefile.h"
#include "core/system/cp932.h"

#include <QFile>

#include <algorithm>

namespace kelp::windowlayout {

namespace {

QByteArray encode(const QString &text)
{
    return cp932::fromUnicode(text);
}

// A missing key reads as an empty string.
QString stringValue(const IniDocument &doc, QByteArrayView section, QByteArrayView key)
{
    const std::optional<QByteArray> raw = doc.value(section, key);
    return raw ? cp932::toUnicode(*raw) : QString();
}

// A missing key and a value that is no number both read as the default.
int intValue(const IniDocument &doc, QByteArrayView section, QByteArrayView key, int def = 0)
{
    const std::optional<QByteArray> raw = doc.value(section, key);
    if (!raw)
        return def;
    return inivalue::parseInt(*raw).value_or(def);
}

// A missing or unparsable boolean reads as true, because dockingBytes writes only false values.
bool boolValue(const IniDocument &doc, QByteArrayView section, QByteArrayView key)
{
    const std::optional<QByteArray> raw = doc.value(section, key);
    if (!raw)
        return true;
    return inivalue::parseBool(*raw).value_or(true);
}

// On a short write, cancelWriting removes the temporary so the target stays untouched. Only commit
// replaces the target.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    AtomicSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QString toolbarFileName()
{
    return QStringLiteral("KelpwoodToolbar.ini");
}

QString dockingFileName()
{
    return QStringLiteral("KelpwoodDocking.ini");
}

QByteArray toolbarSection(const QString &toolbar)
{
    // For example, "MainToolbar" becomes the section "ToolbarMainToolbar".
    return "Toolbar" + encode(toolbar);
}

void writeToolbars(IniDocument &doc, const QList<ToolbarRecord> &records)
{
    for (const ToolbarRecord &r : records) {
        const QByteArray section = toolbarSection(r.name);
        // Rev goes with every record so that readToolbar accepts the section later.
        doc.setValue(section, "Rev", inivalue::formatInt(ToolbarRevision));
        // Visible is stored as the integer 1 or 0, which matches readToolbar's integer parse.
        doc.setValue(section, "Visible", inivalue::formatInt(r.visible ? 1 : 0));
        doc.setValue(section, "DockedTo", encode(r.dockedTo));
        doc.setValue(section, "LastDock", encode(r.lastDock));
        doc.setValue(section, "DockRow", inivalue::formatInt(r.dockRow));
        doc.setValue(section, "DockPos", inivalue::formatInt(r.dockPos));
        doc.setValue(section, "FloatLeft", inivalue::formatInt(r.floatLeft));
        doc.setValue(section, "FloatTop", inivalue::formatInt(r.floatTop));
        doc.setValue(section, "FloatRightX", inivalue::formatInt(r.floatWidth));
    }
}

std::optional<ToolbarInstruction> readToolbar(
    const IniDocument &doc, const QString &toolbar, const QStringList &docks)
{
    const QByteArray section = toolbarSection(toolbar);
    if (!doc.hasSection(section))
        return std::nullopt;
    const std::optional<QByteArray> rev = doc.value(section, "Rev");
    // An unparsable Rev gives an empty optional, which compares unequal to ToolbarRevision and so
    // also rejects the section.
    if (!rev || inivalue::parseInt(*rev) != ToolbarRevision)
        return std::nullopt;

    ToolbarInstruction result;
    // visible stays empty unless the value parses, and any non-zero number means shown.
    if (const std::optional<QByteArray> visible = doc.value(section, "Visible")) {
        if (const std::optional<int> v = inivalue::parseInt(*visible))
            result.visible = *v != 0;
    }
    const QString dockedTo = stringValue(doc, section, "DockedTo");
    // "+" means floating. Only FloatLeft and FloatTop are read, and the dock keys are skipped.
    if (dockedTo == QLatin1String("+")) {
        result.placement = ToolbarInstruction::Placement::Float;
        result.floatLeft = intValue(doc, section, "FloatLeft");
        result.floatTop = intValue(doc, section, "FloatTop");
        return result;
    }
    for (const QString &dock : docks) {
        // On a match, result.dock takes the caller's spelling. With no match, placement stays
        // Leave, but the visibility is still returned.
        if (!dockedTo.isEmpty() && dock.compare(dockedTo, Qt::CaseInsensitive) == 0) {
            result.placement = ToolbarInstruction::Placement::Dock;
            result.dock = dock;
            result.dockRow = intValue(doc, section, "DockRow");
            result.dockPos = intValue(doc, section, "DockPos");
            break;
        }
    }
    return result;
}

bool DockedWindow::operator==(const DockedWindow &o) const
{
    return name == o.name && parentName == o.parentName && dockLeft == o.dockLeft
        && dockTop == o.dockTop && dockRight == o.dockRight && dockBottom == o.dockBottom
        && lastDockSiteName == o.lastDockSiteName && unDockLeft == o.unDockLeft
        && unDockTop == o.unDockTop && unDockWidth == o.unDockWidth
        && unDockHeight == o.unDockHeight && lrDockWidth == o.lrDockWidth
        && tbDockHeight == o.tbDockHeight && vsPaneWidth == o.vsPaneWidth
        && borderStyle == o.borderStyle && formStyle == o.formStyle && windowState == o.windowState
        && dockFormStyle == o.dockFormStyle && visible == o.visible && canDocked == o.canDocked
        && eachOtherDocked == o.eachOtherDocked && leftDocked == o.leftDocked
        && topDocked == o.topDocked && rightDocked == o.rightDocked
        && bottomDocked == o.bottomDocked && customDocked == o.customDocked
        && dockClientData == o.dockClientData;
}

namespace {

// Pairs a key name with a pointer to a member, so the write and read loops walk the same table.
struct IntKey
{
    const char *key;
    int DockedWindow::*member;
};
// The bounds while docked follow ParentName; the other numbers follow LastDockSiteName.
constexpr IntKey DockBoundsKeys[] = {
    {"DockLeft", &DockedWindow::dockLeft},
    {"DockTop", &DockedWindow::dockTop},
    {"DockRight", &DockedWindow::dockRight},
    {"DockBottom", &DockedWindow::dockBottom},
};
constexpr IntKey IntKeys[] = {
    {"UnDockLeft", &DockedWindow::unDockLeft},
    {"UnDockTop", &DockedWindow::unDockTop},
    {"UnDockWidth", &DockedWindow::unDockWidth},
    {"UnDockHeight", &DockedWindow::unDockHeight},
    {"LRDockWidth", &DockedWindow::lrDockWidth},
    {"TBDockHeight", &DockedWindow::tbDockHeight},
    {"VSPaneWidth", &DockedWindow::vsPaneWidth},
    {"BorderStyle", &DockedWindow::borderStyle},
    {"FormStyle", &DockedWindow::formStyle},
    {"WindowState", &DockedWindow::windowState},
    {"DockFormStyle", &DockedWindow::dockFormStyle},
};

struct BoolKey
{
    const char *key;
    bool DockedWindow::*member;
};
constexpr BoolKey BoolKeys[] = {
    {"Visible", &DockedWindow::visible},
    {"CanDocked", &DockedWindow::canDocked},
    {"EachOtherDocked", &DockedWindow::eachOtherDocked},
    {"LeftDocked", &DockedWindow::leftDocked},
    {"TopDocked", &DockedWindow::topDocked},
    {"RightDocked", &DockedWindow::rightDocked},
    {"BottomDocked", &DockedWindow::bottomDocked},
    {"CustomDocked", &DockedWindow::customDocked},
};

} // namespace

QByteArray dockingBytes(const QList<DockedWindow> &windows)
{
    IniDocument doc;
    QByteArray names;
    for (const DockedWindow &w : windows)
        names += encode(w.name) + ';';
    // A fresh document is used, so nothing from an earlier file survives.
    doc.setValue("Forms", "FormNames", names);
    for (const DockedWindow &w : windows) {
        const QByteArray section = encode(w.name);
        doc.setValue(section, "ParentName", encode(w.parentName));
        for (const IntKey &k : DockBoundsKeys) {
            // Zero is left out, and intValue reads a missing key back as 0.
            if (w.*k.member != 0)
                doc.setValue(section, k.key, inivalue::formatInt(w.*k.member));
        }
        doc.setValue(section, "LastDockSiteName", encode(w.lastDockSiteName));
        for (const IntKey &k : IntKeys) {
            if (w.*k.member != 0)
                doc.setValue(section, k.key, inivalue::formatInt(w.*k.member));
        }
        for (const BoolKey &k : BoolKeys) {
            // Only false is written, and boolValue reads a missing key back as true.
            if (!(w.*k.member))
                doc.setValue(section, k.key, inivalue::formatBool(false));
        }
        // DockClientData is always written, as upper-case hex, and is empty when there is no data.
        doc.setValue(section, "DockClientData", w.dockClientData.toHex().toUpper());
    }
    return doc.toBytes();
}

QList<DockedWindow> readDocking(const IniDocument &doc)
{
    QList<DockedWindow> result;
    // A missing Forms section or FormNames key yields no windows.
    const QByteArray names = doc.value("Forms", "FormNames").value_or(QByteArray());
    for (const QByteArray &rawName : names.split(';')) {
        const QByteArray sectionName = rawName.trimmed();
        // Trimming and skipping empty pieces mean the trailing ';' adds no window, and "Main;
        // Tree;" gives Main and Tree.
        if (sectionName.isEmpty())
            continue;
        DockedWindow w;
        w.name = cp932::toUnicode(sectionName);
        w.parentName = stringValue(doc, sectionName, "ParentName");
        w.lastDockSiteName = stringValue(doc, sectionName, "LastDockSiteName");
        for (const IntKey &k : DockBoundsKeys)
            w.*k.member = intValue(doc, sectionName, k.key);
        for (const IntKey &k : IntKeys)
            w.*k.member = intValue(doc, sectionName, k.key);
        for (const BoolKey &k : BoolKeys)
            w.*k.member = boolValue(doc, sectionName, k.key);
        const QByteArray hex = doc.value(sectionName, "DockClientData").value_or(QByteArray());
        // The data must have an even length and only hex digits, or dockClientData stays empty. An
        // empty value passes and decodes to empty bytes.
        const bool isHex = hex.size() % 2 == 0 && std::all_of(hex.cbegin(), hex.cend(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
        if (isHex)
            w.dockClientData = QByteArray::fromHex(hex);
        result.append(w);
    }
    return result;
}

std::optional<IniDocument> loadFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty optional.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return IniDocument::parse(file.readAll());
}

bool saveToolbarFile(const QString &path, const QList<ToolbarRecord> &records)
{
    // The existing file is loaded first, so sections other than the records' own survive. A
    // missing file starts from an empty document.
    IniDocument doc = loadFile(path).value_or(IniDocument());
    writeToolbars(doc, records);
    return writeBytes(path, doc.toBytes());
}

bool saveDockingFile(const QString &path, const QList<DockedWindow> &windows)
{
    // The docking bytes are built from nothing, so the new file replaces the old one whole.
    return writeBytes(path, dockingBytes(windows));
}

} // namespace kelp::windowlayout
