package com.vantrel.engine.bridge;

import java.lang.invoke.MethodHandles;
import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;

/**
 * Runs the default body of an interface method on a proxy. The way depends on the VM, chosen
 * once at run time: InvocationHandler.invokeDefault where it exists (Java 16 and later);
 * otherwise a method-handle lookup with private access to the interface, whose
 * unreflectSpecial reaches the default body (Java 8 and Android's runtime, which have that
 * lookup constructor). On a VM with neither, the call fails with
 * UnsupportedOperationException.
 */
final class DefaultMethods {
    private static final Method INVOKE_DEFAULT = findInvokeDefault();
    private static final Constructor<MethodHandles.Lookup> LOOKUP =
            INVOKE_DEFAULT == null ? findLookupConstructor() : null;

    private DefaultMethods() {}

    static Object invoke(Object proxy, Method method, Object[] args) throws Throwable {
        Object[] arguments = args == null ? new Object[0] : args;
        if (INVOKE_DEFAULT != null) {
            try {
                return INVOKE_DEFAULT.invoke(null, proxy, method, arguments);
            } catch (InvocationTargetException e) {
                throw e.getCause();
            }
        }
        if (LOOKUP == null) {
            throw new UnsupportedOperationException("this VM cannot run the default body of "
                    + method + " for a native proxy");
        }
        Class<?> iface = method.getDeclaringClass();
        return LOOKUP.newInstance(iface, MethodHandles.Lookup.PRIVATE)
                .unreflectSpecial(method, iface)
                .bindTo(proxy)
                .invokeWithArguments(arguments);
    }

    private static Method findInvokeDefault() {
        try {
            return InvocationHandler.class.getMethod(
                    "invokeDefault", Object.class, Method.class, Object[].class);
        } catch (NoSuchMethodException e) {
            return null;
        }
    }

    private static Constructor<MethodHandles.Lookup> findLookupConstructor() {
        try {
            Constructor<MethodHandles.Lookup> constructor =
                    MethodHandles.Lookup.class.getDeclaredConstructor(Class.class, int.class);
            constructor.setAccessible(true);
            return constructor;
        } catch (ReflectiveOperationException | RuntimeException e) {
            return null;
        }
    }
}
