/*
 * Keeps the named colour templates in memory and moves them to and from the list file through the
 * settings list reader and writer. Add enforces the name rules, and IndexOfName matches names
 * exactly, letter case included.
 */
#include "TColorList.h"

#include "settings/ListFile.h"

namespace {

constexpr int maxNameBytes = 255;

QString listPath(const QString& folder)
{
    return folder + QLatin1Char('/') + TColorList::FileName;
}

} // namespace

void TColorList::Load(const QString& settingsFolder)
{
    m_items = settings::LoadListFile(listPath(settingsFolder), [](settings::ValueReader& reader) {
        TColorRec entry;
        entry.Name = reader.ReadShortString();
        const QByteArray stored = reader.ReadRaw(settings::ColorSlotCount);
        for (int slot = 0; slot < settings::ColorSlotCount; ++slot) {
            // Reading the byte as quint8 keeps values of 128 and up from turning negative; an
            // index outside the palette leaves that slot's default.
            const auto index = static_cast<quint8>(stored[slot]);
            if (index < settings::PaletteSize)
                entry.Colors[static_cast<std::size_t>(slot)] = index;
        }
        return entry;
    });
}

bool TColorList::Save(const QString& settingsFolder) const
{
    try {
        settings::SaveListFile(
            listPath(settingsFolder), m_items, [](settings::ValueWriter& writer, const TColorRec& entry) {
                writer.WriteShortString(entry.Name);
                // ColorSlotCount bytes are taken straight from the slot array's storage, mirroring
                // the raw read in Load.
                writer.WriteRaw(QByteArrayView(reinterpret_cast<const char*>(entry.Colors.data()),
                                               settings::ColorSlotCount));
            });
        return true;
    } catch (const settings::StreamError&) {
        return false;
    }
}

bool TColorList::Add(const TColorRec& entry)
{
    // A name the short string would cut could no longer be told from another one.
    if (entry.Name.isEmpty() || entry.Name.size() > maxNameBytes || IndexOfName(entry.Name) >= 0)
        return false;
    m_items.append(entry);
    return true;
}

int TColorList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[i].Name == name)
            return i;
    }
    return -1;
}

void TColorList::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_items.removeAt(index);
}
