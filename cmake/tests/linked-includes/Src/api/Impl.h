#pragma once
int Impl();
