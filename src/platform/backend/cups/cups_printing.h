// The CUPS driver's entries in the drivers' table (backend.h): the queues, a queue's paper and
// a job (printing::cupsQueues, cupsMediaSize and cupsSubmit in print/drivers.h say what they
// promise).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/print/drivers.h"
#include "platform/print/paper.h"

namespace platform::printing::cups {

std::vector<Queue> queues(const std::function<bool()>& giveUp);
bool mediaSize(const std::string& media, PaperSize& size);
bool submit(const std::string& queue, const std::string& pdfPath, const std::string& title, std::string& error,
            const std::function<bool()>& giveUp);

}  // namespace platform::printing::cups
