/*
 * Holds the journal that all probes share and registers Probe.
 */
#include "Probe.h"

std::vector<std::string>& Probe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

ENGINE_REGISTER_COMPONENT(Probe);
