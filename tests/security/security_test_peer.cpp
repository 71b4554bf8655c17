// Another copy of the program on the same data root, in a process of its own, for the tests of the accounts
// file: it logs in again and again, or changes a user's password again and again, and reports what it met.
//   security_test_peer login DATAROOT USERID PASSWORD COUNT
//   security_test_peer passwd DATAROOT USERID COUNT
#include "security/LogIn.h"
#include "security/PasswordHash.h"
#include "security/TUserList.h"

#include <cstdio>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 5)
        return 2;
    const QString mode = arguments[1];
    store::Session session;
    session.folders.dataRoot = arguments[2];
    session.folders.program = arguments[2];
    session.folders.publicDatabase = arguments[2] + QStringLiteral("/DATA");
    session.program.passwordMode = 0;
    session.program.usersCount = 1;
    const QString userId = arguments[3];
    std::puts("ready");
    std::fflush(stdout);

    int failures = 0;
    if (mode == QLatin1String("login") && arguments.size() == 6) {
        const int count = arguments[5].toInt();
        for (int i = 0; i < count; ++i) {
            security::TUserList users;
            if (users.Load(session.folders.dataRoot, session.folders.program) !=
                    security::AccountsFileState::Read ||
                security::LogIn(session, userId, arguments[4]).result != security::LogInResult::Ok)
                ++failures;
        }
    } else if (mode == QLatin1String("passwd")) {
        const int count = arguments[4].toInt();
        for (int i = 1; i <= count; ++i) {
            // Hashed before the lock is taken, as the program does.
            const QString sealed = security::HashPassword(QStringLiteral("password %1").arg(i));
            const auto result = security::UpdateAccounts(session.folders.dataRoot, session.folders.program,
                                                         [&](security::TUserList& users) {
                                                             const int index = users.FindByID(userId);
                                                             if (index < 0)
                                                                 return false;
                                                             users[index].Password = sealed;
                                                             return true;
                                                         });
            if (result != security::AccountsUpdate::Written)
                ++failures;
        }
    } else {
        return 2;
    }
    std::printf("failures %d\n", failures);
    return failures == 0 ? 0 : 1;
}
