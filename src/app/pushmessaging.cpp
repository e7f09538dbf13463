/*
 * Each shared() builds its single instance on first use, with the manager parented to the
 * application object. configure only sets a flag.
 */
#include "app/pushmessaging.h"

#include <QCoreApplication>

FBMessagingManager *FBMessagingManager::shared()
{
    static FBMessagingManager *instance = new FBMessagingManager(QCoreApplication::instance());
    return instance;
}

PushMessagingClient &PushMessagingClient::shared()
{
    static PushMessagingClient client;
    return client;
}

void PushMessagingClient::configure()
{
    m_configured = true;
}

void PushMessagingClient::registerForRemoteNotifications() { }
