/*
 * Keeps each key in the first slot that is free or already its own, and writes the whole context
 * out as text, straight from its fixed arrays.
 */
#include "platform/crashes/CrashContext.h"

namespace drennholt {

void CrashContext::SetKey(std::string_view key, std::string_view value) {
    // Cut to the stored size before comparing, so that an overlong key finds its own slot again.
    const Value name = key;
    for (Key& slot : keys) {
        if (slot.name.View().empty() || slot.name.View() == name.View()) {
            slot = {name, value};
            return;
        }
    }
}

template <std::size_t size>
void CrashContext::NewestLines<size>::WriteTo(const ReportFile& report, std::string_view heading) const {
    const std::size_t end = added;
    if (end > 0)
        report << "\n" << heading << ", oldest first:\n";
    // With 10 lines added and room for 8, the index runs from 2 to 9, and the slots from 2 to 7,
    // then 0 and 1.
    for (std::size_t index = end - std::min(end, size); index < end; ++index)
        report << "  " << lines[index % size].View() << "\n";
}

void CrashContext::WriteTo(const ReportFile& report, std::string_view cause, bool fatal) const {
    report << (fatal ? "Fatal: " : "Non-fatal: ") << cause << "\n";
    report << "User: " << userId.View() << "\n";
    report << "\nKeys:\n";
    for (const Key& key : keys)
        if (!key.name.View().empty())
            report << "  " << key.name.View() << " = " << key.value.View() << "\n";
    breadcrumbs.WriteTo(report, "Breadcrumbs");
    exceptions.WriteTo(report, "Exceptions survived");
}

} // namespace drennholt
