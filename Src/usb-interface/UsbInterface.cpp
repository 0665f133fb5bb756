#include "usb-interface/UsbInterface.h"

CUsbInterfaceClient* CUsbInterfaceClientRegister::m_client = nullptr;

bool CUsbInterface::endpoint_failed(int) { return false; }

bool CUsbInterface::program_fx2_eeprom(std::string const&) { return false; }

CUsbInterfaceClient::CUsbInterfaceClient() { CUsbInterfaceClientRegister::m_client = this; }

CUsbInterfaceClient::~CUsbInterfaceClient() { CUsbInterfaceClientRegister::m_client = nullptr; }
