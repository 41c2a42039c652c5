// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CupsQueues.h"

#include <QProcess>
#include <cups/cups.h>

namespace saegimteul {

// Adds a second print queue through the lpadmin command while an object lives, and asks the local
// CUPS server over IPP what it holds of a job. The constructor stores the queue's name when
// lpadmin has succeeded, and the destructor removes the queue if a name is stored, so a failed
// set-up is followed by no removal. JobAttributes needs no queue object, just the job's number.
CTwoSidedQueue::CTwoSidedQueue(const QString& fixtureQueue)
{
    const QString name = fixtureQueue + QStringLiteral("-two-sided");
    QProcess lpadmin;
    // lpadmin warns that PPD drivers are deprecated even when it succeeds.
    lpadmin.start(QStringLiteral("lpadmin"),
                  {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                   QStringLiteral("cups-pdf:/") + fixtureQueue, QStringLiteral("-P"),
                   QStringLiteral(SAEGIMTEUL_TEST_DATA_DIR "/print/two-sided.ppd")});
    // The exit code means something only after a normal exit, so it is tested last; a program that
    // did not start or took over 30 seconds stops at the first test.
    if (lpadmin.waitForFinished(30000) && lpadmin.exitStatus() == QProcess::NormalExit &&
        lpadmin.exitCode() == 0) {
        m_name = name;
    } else {
        qWarning("lpadmin: %s", lpadmin.readAllStandardError().constData());
    }
}

CTwoSidedQueue::~CTwoSidedQueue()
{
    if (!m_name.isEmpty()) {
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), m_name});
    }
}

QMap<QString, QString> JobAttributes(int job)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0,
                     "/jobs/%d", job);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "all");
    QMap<QString, QString> attributes;
    // cupsDoRequest frees the request itself, so just the response is deleted below.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (response == nullptr) {
        return attributes;
    }
    for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute != nullptr;
         attribute = ippNextAttribute(response)) {
        // Attributes without a name are the separators between groups.
        if (ippGetGroupTag(attribute) != IPP_TAG_JOB || ippGetName(attribute) == nullptr) {
            continue;
        }
        char value[1024];
        ippAttributeString(attribute, value, sizeof(value));
        attributes.insert(QString::fromUtf8(ippGetName(attribute)), QString::fromUtf8(value));
    }
    ippDelete(response);
    return attributes;
}

} // namespace saegimteul
