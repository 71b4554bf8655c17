/*
 * Drives a SANE scanner through a library loaded at run time. SaneLibrary loads the library by
 * name and resolves each entry point used here. SaneScanner loads it lazily in isAvailable(),
 * lists devices and acquires one image, and OpenDevice holds one open device handle for the length
 * of an acquire(). A process-wide counter pairs sane_init with sane_exit across scanner objects,
 * so shutDown() ends the library only when the last object that loaded it goes. acquire() opens
 * the selected or first device, sets the scan mode and the remembered options, and reads each
 * frame in blocks into a ScanImageBuilder until the last frame.
 */
#include "SaneScanner.h"

#include "ScanImageBuilder.h"

#include <algorithm>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLibrary>
#include <QThread>
#include <sane/sane.h>
#include <sane/saneopts.h>
#include <vector>

namespace pictures {

// The entry points of the loaded library.
class SaneLibrary
{
public:
    QLibrary library;
    // Typed as the sane.h prototypes so that calls through them are checked. All stay null until
    // load() resolves them.
    decltype(&::sane_init) init = nullptr;
    decltype(&::sane_exit) exit = nullptr;
    decltype(&::sane_get_devices) getDevices = nullptr;
    decltype(&::sane_open) open = nullptr;
    decltype(&::sane_close) close = nullptr;
    decltype(&::sane_get_option_descriptor) optionDescriptor = nullptr;
    decltype(&::sane_control_option) controlOption = nullptr;
    decltype(&::sane_get_parameters) getParameters = nullptr;
    decltype(&::sane_start) start = nullptr;
    decltype(&::sane_read) read = nullptr;
    decltype(&::sane_cancel) cancel = nullptr;
    decltype(&::sane_strstatus) statusText = nullptr;

    template <typename Function>
    bool resolve(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(library.resolve(name));
        return function != nullptr;
    }

    // For "sane" on Linux the versioned name looks for libsane.so.1, and then the plain name is
    // tried. The chain stops at the first missing symbol and returns false; pointers already
    // resolved keep their values.
    bool load(const QString& name)
    {
        library.setFileNameAndVersion(name, 1);
        if (!library.load()) {
            library.setFileName(name);
            if (!library.load())
                return false;
        }
        return resolve(init, "sane_init") && resolve(exit, "sane_exit") &&
               resolve(getDevices, "sane_get_devices") && resolve(open, "sane_open") &&
               resolve(close, "sane_close") && resolve(optionDescriptor, "sane_get_option_descriptor") &&
               resolve(controlOption, "sane_control_option") &&
               resolve(getParameters, "sane_get_parameters") && resolve(start, "sane_start") &&
               resolve(read, "sane_read") && resolve(cancel, "sane_cancel") &&
               resolve(statusText, "sane_strstatus");
    }

    QString describe(SANE_Status status) const { return QString::fromLocal8Bit(statusText(status)); }
};

namespace {

// Each sane_read call asks for at most 65536 bytes.
constexpr int readBlockSize = 64 * 1024;

// Counts the scanner objects in the process that hold an initialised library; all of them share
// it.
int& initialisedScanners()
{
    static int count = 0;
    return count;
}
constexpr unsigned long settleMilliseconds = 50;

// Gray frames, and any frame type not listed, map to Gray.
ScanImageBuilder::Kind kindOf(SANE_Frame frame)
{
    switch (frame) {
    case SANE_FRAME_RGB:
        return ScanImageBuilder::Kind::Rgb;
    case SANE_FRAME_RED:
        return ScanImageBuilder::Kind::Red;
    case SANE_FRAME_GREEN:
        return ScanImageBuilder::Kind::Green;
    case SANE_FRAME_BLUE:
        return ScanImageBuilder::Kind::Blue;
    default:
        return ScanImageBuilder::Kind::Gray;
    }
}

bool offersString(const SANE_Option_Descriptor* option, const char* value)
{
    if (option->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return false;
    // The SANE string list ends with a null entry.
    for (const SANE_String_Const* entry = option->constraint.string_list; *entry; ++entry)
        if (qstrcmp(*entry, value) == 0)
            return true;
    return false;
}

// An open device, closed again when this goes.
class OpenDevice
{
public:
    OpenDevice(const SaneLibrary& sane, SANE_Handle handle) : m_sane(sane), m_handle(handle) {}
    ~OpenDevice()
    {
        // Backends that read in a thread of their own cancel it asynchronously; caught while it frees its
        // buffers on the way out, it leaves a heap lock taken and a later thread hangs. A moment's grace
        // lets it finish first.
        if (m_started)
            QThread::msleep(settleMilliseconds);
        // The device is cancelled even when it was never started, and always before it is closed.
        m_sane.cancel(m_handle);
        m_sane.close(m_handle);
    }
    OpenDevice(const OpenDevice&) = delete;
    OpenDevice& operator=(const OpenDevice&) = delete;

    void setOption(const QString& name, const QVariant& value)
    {
        SANE_Int count = 0;
        // Option 0 holds the number of options, itself included, so names are searched from index
        // 1.
        if (m_sane.controlOption(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
            return;
        const QByteArray wanted = name.toLatin1();
        for (SANE_Int index = 1; index < count; ++index) {
            const SANE_Option_Descriptor* option = m_sane.optionDescriptor(m_handle, index);
            if (!option || !option->name || wanted != option->name)
                continue;
            // An inactive or read-only option, and an unknown name, are skipped without a message.
            // Only the first option with the name is used.
            if (SANE_OPTION_IS_ACTIVE(option->cap) && SANE_OPTION_IS_SETTABLE(option->cap))
                write(index, option, value);
            return;
        }
    }

    bool offers(const char* name, const char* value) const
    {
        SANE_Int count = 0;
        if (m_sane.controlOption(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
            return false;
        for (SANE_Int index = 1; index < count; ++index) {
            const SANE_Option_Descriptor* option = m_sane.optionDescriptor(m_handle, index);
            if (option && option->name && qstrcmp(option->name, name) == 0)
                return SANE_OPTION_IS_ACTIVE(option->cap) && offersString(option, value);
        }
        return false;
    }

    SANE_Status start()
    {
        // Set before the call, so a failed start still gets the grace period.
        m_started = true;
        return m_sane.start(m_handle);
    }

private:
    void write(SANE_Int index, const SANE_Option_Descriptor* option, const QVariant& value)
    {
        switch (option->type) {
        case SANE_TYPE_BOOL: {
            SANE_Bool flag = value.toBool() ? SANE_TRUE : SANE_FALSE;
            m_sane.controlOption(m_handle, index, SANE_ACTION_SET_VALUE, &flag, nullptr);
            break;
        }
        case SANE_TYPE_INT: {
            SANE_Int number = value.toInt();
            m_sane.controlOption(m_handle, index, SANE_ACTION_SET_VALUE, &number, nullptr);
            break;
        }
        case SANE_TYPE_FIXED: {
            // SANE_FIX turns the double into SANE's fixed-point value.
            SANE_Fixed number = SANE_FIX(value.toDouble());
            m_sane.controlOption(m_handle, index, SANE_ACTION_SET_VALUE, &number, nullptr);
            break;
        }
        case SANE_TYPE_STRING: {
            // option->size counts the terminating NUL. With size 8, "Color Mode" is sent as "Color
            // M" plus NUL, and a size of 0 still gets a one-byte buffer.
            std::vector<char> text(static_cast<std::size_t>(std::max(option->size, 1)), '\0');
            const QByteArray bytes =
                value.toString().toLocal8Bit().left(static_cast<qsizetype>(text.size()) - 1);
            std::copy(bytes.begin(), bytes.end(), text.begin());
            m_sane.controlOption(m_handle, index, SANE_ACTION_SET_VALUE, text.data(), nullptr);
            break;
        }
        // Buttons, groups and other types are left alone.
        default:
            break;
        }
    }

    const SaneLibrary& m_sane;
    SANE_Handle m_handle;
    bool m_started = false;
};

} // namespace

// Nothing is loaded until isAvailable() is called.
SaneScanner::SaneScanner(const QString& libraryName) : m_libraryName(libraryName) {}

SaneScanner::~SaneScanner()
{
    shutDown();
}

void SaneScanner::shutDown()
{
    // Only an object that loaded the library takes part in the count. m_tried is cleared so that a
    // later isAvailable() loads the library again.
    if (m_library && --initialisedScanners() == 0)
        m_library->exit();
    m_library.reset();
    m_tried = false;
}

SaneScanner& SaneScanner::shared()
{
    static SaneScanner scanner;
    // Backends keep threads and libraries of their own, which are gone by the time static objects are
    // destroyed after main() returns: the library ends with the application object instead.
    static const bool endsWithApplication = [] {
        // The post routine is registered once, on the first call.
        qAddPostRoutine([] { shared().shutDown(); });
        return true;
    }();
    Q_UNUSED(endsWithApplication);
    return scanner;
}

bool SaneScanner::isAvailable()
{
    // There is one attempt per load: a failure is remembered until shutDown().
    if (!m_tried) {
        m_tried = true;
        auto library = std::make_unique<SaneLibrary>();
        SANE_Int version = 0;
        // The library's state is one for the whole process: the first scanner object initialises it and
        // the last one to go ends it.
        if (library->load(m_libraryName) &&
            (initialisedScanners() > 0 || library->init(&version, nullptr) == SANE_STATUS_GOOD)) {
            m_library = std::move(library);
            ++initialisedScanners();
        }
    }
    return m_library != nullptr;
}

QList<SaneScanner::Device> SaneScanner::devices()
{
    QList<Device> found;
    if (!isAvailable())
        return found;
    // The backends look on the buses and the network, which can take seconds: the lookup runs in a thread
    // of its own while this one keeps the windows painted (input waits until it is done).
    const SaneLibrary& sane = *m_library;
    std::unique_ptr<QThread> lookup(QThread::create([&sane, &found] {
        const SANE_Device** list = nullptr;
        // SANE_FALSE asks for network devices as well as local ones. A failed lookup leaves the
        // list empty.
        if (sane.getDevices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
            return;
        for (; *list; ++list) {
            const SANE_Device& device = **list;
            // For example, vendor V, model M and name N give "V M (N)"; sane_open takes only the
            // name later.
            const QString description =
                QStringLiteral("%1 %2 (%3)")
                    .arg(QString::fromLocal8Bit(device.vendor), QString::fromLocal8Bit(device.model),
                         QString::fromLocal8Bit(device.name));
            found.append({QString::fromLocal8Bit(device.name), description});
        }
    }));
    QEventLoop waiting;
    // Queued, so the quit reaches this thread's loop even when the lookup ends before exec()
    // starts.
    QObject::connect(lookup.get(), &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    lookup->start();
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    // The lambda writes into found by reference, so the thread must have ended before found is
    // returned and the QThread is deleted.
    lookup->wait();
    return found;
}

QString SaneScanner::selectedDevice() const
{
    return m_selected;
}

void SaneScanner::selectDevice(const QString& name)
{
    m_selected = name;
}

void SaneScanner::setOption(const QString& name, const QVariant& value)
{
    // A repeated name replaces its value and keeps its place. Options are sent to the device in
    // this order at every acquire().
    for (auto& option : m_options)
        if (option.first == name) {
            option.second = value;
            return;
        }
    m_options.append({name, value});
}

SaneScanner::Result SaneScanner::acquire()
{
    Result result;
    if (!isAvailable()) {
        result.error = QStringLiteral("No scanner interface is available.");
        return result;
    }
    QString name = m_selected;
    // With no selection, the first device of a fresh lookup is used, and it is not remembered.
    if (name.isEmpty()) {
        const QList<Device> found = devices();
        if (found.isEmpty()) {
            result.error = QStringLiteral("No scanner was found.");
            return result;
        }
        name = found.first().name;
    }
    SANE_Handle handle = nullptr;
    const SANE_Status opened = m_library->open(name.toLocal8Bit().constData(), &handle);
    if (opened != SANE_STATUS_GOOD) {
        result.error = m_library->describe(opened);
        return result;
    }
    OpenDevice device(*m_library, handle);
    // Color is asked for only when the caller set no scan mode and the device lists Color among
    // its modes. The caller's options follow and can override anything set here.
    const bool modeGiven = std::any_of(m_options.cbegin(), m_options.cend(), [](const auto& option) {
        return option.first == QLatin1String(SANE_NAME_SCAN_MODE);
    });
    if (!modeGiven && device.offers(SANE_NAME_SCAN_MODE, SANE_VALUE_SCAN_MODE_COLOR))
        device.setOption(QStringLiteral(SANE_NAME_SCAN_MODE), QStringLiteral(SANE_VALUE_SCAN_MODE_COLOR));
    for (const auto& [optionName, optionValue] : m_options)
        device.setOption(optionName, optionValue);

    ScanImageBuilder builder;
    std::vector<SANE_Byte> block(readBlockSize);
    // One pass per frame: a single-pass device sends one frame, while others send frames such as
    // red, green and blue until last_frame.
    for (;;) {
        SANE_Status status = device.start();
        SANE_Parameters parameters{};
        if (status == SANE_STATUS_GOOD)
            status = m_library->getParameters(handle, &parameters);
        if (status == SANE_STATUS_GOOD &&
            !builder.beginFrame({kindOf(parameters.format), parameters.bytes_per_line,
                                 parameters.pixels_per_line, parameters.lines, parameters.depth}))
            status = SANE_STATUS_UNSUPPORTED;
        while (status == SANE_STATUS_GOOD) {
            SANE_Int length = 0;
            status = m_library->read(handle, block.data(), readBlockSize, &length);
            if (status == SANE_STATUS_GOOD)
                builder.append(reinterpret_cast<const char*>(block.data()), length);
            // Keeps the windows painted between blocks while input waits.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // On any early return, OpenDevice's destructor cancels and closes the device.
        if (status == SANE_STATUS_CANCELLED) {
            result.cancelled = true;
            return result;
        }
        if (status != SANE_STATUS_EOF) {
            result.error = m_library->describe(status);
            return result;
        }
        if (parameters.last_frame)
            break;
    }
    result.image = builder.image();
    if (result.image.isNull())
        result.error = m_library->describe(SANE_STATUS_INVAL);
    return result;
}

} // namespace pictures
